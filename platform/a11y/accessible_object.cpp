#include "platform/a11y/accessible_object.h"

#include <algorithm>
#include <string>

#include "platform/a11y/accessible_tree.h"
#include "platform/user/user.h"
#include "platform/user/window_observer.h"

namespace platform::a11y {

namespace {

using Object = AccessibleObject;
struct ObjectClass {
    AtkObjectClass parent;
};

Object* self(gpointer object) {
    return reinterpret_cast<Object*>(object);
}

bool alive(Object const* o) {
    return o != nullptr && !o->defunct && o->tree != nullptr;
}

// ---- AtkObject -------------------------------------------------------------------------------

gpointer base_parent_class = nullptr;

gchar const* get_name(AtkObject* object) {
    Object* o = self(object);
    if (!alive(o)) {
        return "";
    }
    std::string const name = o->tree->name_of(*o);
    g_free(o->name);
    o->name = g_strdup(name.c_str());
    return o->name;
}

gchar const* get_description(AtkObject* object) {
    Object* o = self(object);
    if (!alive(o) || o->wnd == nullptr) {
        return "";
    }
    g_free(o->description);
    o->description = g_strdup(user::accessible_description(o->wnd).c_str());
    return o->description;
}

gint get_n_children(AtkObject* object) {
    Object* o = self(object);
    return alive(o) ? static_cast<gint>(o->tree->children_of(*o).size()) : 0;
}

AtkObject* ref_child(AtkObject* object, gint index) {
    Object* o = self(object);
    if (!alive(o) || index < 0) {
        return nullptr;
    }
    std::vector<AtkObject*> const children = o->tree->children_of(*o);
    if (static_cast<std::size_t>(index) >= children.size()) {
        return nullptr;
    }
    return ATK_OBJECT(g_object_ref(children[static_cast<std::size_t>(index)]));
}

gint index_in(std::vector<AtkObject*> const& children, AtkObject const* child) {
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i] == child) {
            return static_cast<gint>(i);
        }
    }
    return -1;
}

gint get_index_in_parent(AtkObject* object) {
    Object* o = self(object);
    AtkObject* parent = atk_object_get_parent(object);
    if (!alive(o) || parent == nullptr) {
        return -1;
    }
    return index_in(o->tree->children_of(*self(parent)), object);
}

void add_window_states(Object const& o, AtkStateSet* set) {
    HWND const wnd = o.wnd;
    auto const add = [set](AtkStateType state) { atk_state_set_add_state(set, state); };
    if (IsWindowEnabled(wnd)) {
        add(ATK_STATE_ENABLED);
        add(ATK_STATE_SENSITIVE);
    }
    // Visible means shown with all its ancestors on the display, so it is showing too.
    if (IsWindowVisible(wnd)) {
        add(ATK_STATE_VISIBLE);
        add(ATK_STATE_SHOWING);
    }
    ObjectKind const kind = o.kind;
    if (kind == ObjectKind::edit || kind == ObjectKind::button || kind == ObjectKind::check_box) {
        add(ATK_STATE_FOCUSABLE);
        if (GetFocus() == wnd) {
            add(ATK_STATE_FOCUSED);
        }
    }
    if (kind == ObjectKind::window && GetActiveWindow() == wnd) {
        add(ATK_STATE_ACTIVE);
    }
    if (kind == ObjectKind::edit) {
        add(ATK_STATE_SINGLE_LINE);
        if (!user::is_read_only(wnd)) {
            add(ATK_STATE_EDITABLE);
        }
    }
    if (kind == ObjectKind::check_box) {
        add(ATK_STATE_CHECKABLE);
        if (user::is_checked(wnd)) {
            add(ATK_STATE_CHECKED);
        }
    }
}

AtkStateSet* ref_state_set(AtkObject* object) {
    AtkStateSet* set = atk_state_set_new();
    Object const* o = self(object);
    if (!alive(o)) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    if (o->wnd != nullptr) {
        add_window_states(*o, set);
        return set;
    }
    for (AtkStateType const state :
         {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE, ATK_STATE_SHOWING}) {
        atk_state_set_add_state(set, state);
    }
    if (o->kind == ObjectKind::item && !o->tree->item_is_separator(o->item)) {
        atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
        if (o->tree->item_selected(o->item)) {
            atk_state_set_add_state(set, ATK_STATE_SELECTED);
            atk_state_set_add_state(set, ATK_STATE_FOCUSED);
        }
    }
    return set;
}

void finalize(GObject* object) {
    g_free(self(object)->name);
    g_free(self(object)->description);
    G_OBJECT_CLASS(base_parent_class)->finalize(object);
}

// ---- AtkComponent ----------------------------------------------------------------------------

void get_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                 AtkCoordType) {
    Object* o = self(component);
    RECT const box = alive(o) ? o->tree->box_of(*o) : RECT{};
    *x = box.left;
    *y = box.top;
    *width = box.right - box.left;
    *height = box.bottom - box.top;
}

gboolean grab_focus(AtkComponent* component) {
    Object* o = self(component);
    if (!alive(o) || o->wnd == nullptr) {
        return FALSE;
    }
    ObjectKind const kind = o->kind;
    if (kind != ObjectKind::edit && kind != ObjectKind::button && kind != ObjectKind::check_box) {
        return FALSE;
    }
    RECT const box = o->tree->box_of(*o);
    Event event;
    event.type = Event::Type::focus_request;
    event.x = (box.left + box.right) / 2;
    event.y = (box.top + box.bottom) / 2;
    user::queue_input(o->wnd, event);
    return TRUE;
}

void component_init(gpointer interface, gpointer) {
    auto* iface = static_cast<AtkComponentIface*>(interface);
    iface->get_extents = get_extents;
    iface->grab_focus = grab_focus;
}

// ---- AtkAction (buttons, check boxes, menu entries) ------------------------------------------

gint get_n_actions(AtkAction* action) {
    Object* o = self(action);
    bool const separator = alive(o) && o->item >= 0 && o->tree->item_is_separator(o->item);
    return alive(o) && !separator ? 1 : 0;
}

gboolean do_action(AtkAction* action, gint index) {
    Object* o = self(action);
    return index == 0 && alive(o) && o->tree->press(*o) ? TRUE : FALSE;
}

gchar const* get_action_name(AtkAction*, gint index) {
    return index == 0 ? "click" : nullptr;
}

void action_init(gpointer interface, gpointer) {
    auto* iface = static_cast<AtkActionIface*>(interface);
    iface->get_n_actions = get_n_actions;
    iface->do_action = do_action;
    iface->get_name = get_action_name;
}

// ---- AtkText and AtkEditableText (edits) -----------------------------------------------------

std::string text_of(AtkText* text) {
    Object* o = self(text);
    return alive(o) ? user::window_text(o->wnd) : std::string{};
}

gint character_count(std::string const& s) {
    return static_cast<gint>(g_utf8_strlen(s.c_str(), static_cast<gssize>(s.size())));
}

// Characters [start, end) of `s`; end -1 is the end.
gchar* characters(std::string const& s, gint start, gint end) {
    gint const count = character_count(s);
    if (end < 0 || end > count) {
        end = count;
    }
    start = CLAMP(start, 0, end);
    return g_utf8_substring(s.c_str(), start, end);
}

gchar* get_text(AtkText* text, gint start, gint end) {
    return characters(text_of(text), start, end);
}

gint get_character_count(AtkText* text) {
    return character_count(text_of(text));
}

gunichar get_character_at_offset(AtkText* text, gint offset) {
    std::string const s = text_of(text);
    if (offset < 0 || offset >= character_count(s)) {
        return 0;
    }
    return g_utf8_get_char(g_utf8_offset_to_pointer(s.c_str(), offset));
}

// A box holds one line: every boundary but the character's spans the whole text.
gchar* get_string_at_offset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start,
                            gint* end) {
    std::string const s = text_of(text);
    gint const count = character_count(s);
    if (granularity == ATK_TEXT_GRANULARITY_CHAR && offset >= 0 && offset < count) {
        *start = offset;
        *end = offset + 1;
    } else {
        *start = 0;
        *end = count;
    }
    return characters(s, *start, *end);
}

gint get_caret_offset(AtkText* text) {
    Object* o = self(text);
    if (!alive(o)) {
        return 0;
    }
    std::string const s = user::window_text(o->wnd);
    return static_cast<gint>(
        g_utf8_strlen(s.c_str(), static_cast<gssize>(std::min(user::caret_of(o->wnd), s.size()))));
}

void text_init(gpointer interface, gpointer) {
    auto* iface = static_cast<AtkTextIface*>(interface);
    iface->get_text = get_text;
    iface->get_character_count = get_character_count;
    iface->get_character_at_offset = get_character_at_offset;
    iface->get_string_at_offset = get_string_at_offset;
    iface->get_caret_offset = get_caret_offset;
}

// Editing goes through the box as typing would: it takes the focus, then the keys that make the
// change arrive, queued like the user's own.
void queue_key(HWND wnd, UINT key) {
    Event event;
    event.type = Event::Type::key_down;
    event.key = key;
    user::queue_input(wnd, event);
    event.type = Event::Type::key_up;
    user::queue_input(wnd, event);
}

void queue_typing(HWND wnd, std::string_view typed) {
    if (typed.empty()) {
        return;
    }
    Event event;
    event.type = Event::Type::text;
    event.text = typed;
    user::queue_input(wnd, event);
}

// Focuses the box and puts the caret before character `position`.
bool queue_caret(AtkEditableText* editable, gint position) {
    Object* o = self(editable);
    if (!alive(o) || user::is_read_only(o->wnd)) {
        return false;
    }
    grab_focus(ATK_COMPONENT(editable));
    queue_key(o->wnd, VK_HOME);
    for (gint i = 0; i < position; ++i) {
        queue_key(o->wnd, VK_RIGHT);
    }
    return true;
}

void delete_text(AtkEditableText* editable, gint start, gint end) {
    gint const count = get_character_count(ATK_TEXT(editable));
    if (end < 0 || end > count) {
        end = count;
    }
    if (start < 0 || start >= end || !queue_caret(editable, end)) {
        return;
    }
    for (gint i = start; i < end; ++i) {
        queue_key(self(editable)->wnd, VK_BACK);
    }
}

void insert_text(AtkEditableText* editable, gchar const* text, gint length, gint* position) {
    gint const count = get_character_count(ATK_TEXT(editable));
    gint const at = CLAMP(*position, 0, count);
    if (text == nullptr || !queue_caret(editable, at)) {
        return;
    }
    std::string const typed = length < 0 ? std::string(text) : std::string(text, length);
    queue_typing(self(editable)->wnd, typed);
    *position = at + character_count(typed);
}

void set_text_contents(AtkEditableText* editable, gchar const* text) {
    delete_text(editable, 0, -1);
    gint position = 0;
    insert_text(editable, text, -1, &position);
}

void editable_init(gpointer interface, gpointer) {
    auto* iface = static_cast<AtkEditableTextIface*>(interface);
    iface->set_text_contents = set_text_contents;
    iface->insert_text = insert_text;
    iface->delete_text = delete_text;
}

void window_init(gpointer, gpointer) {}

// ---- The types -------------------------------------------------------------------------------

void base_class_init(gpointer klass, gpointer) {
    base_parent_class = g_type_class_peek_parent(klass);
    auto* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = get_name;
    atk->get_description = get_description;
    atk->get_n_children = get_n_children;
    atk->ref_child = ref_child;
    atk->get_index_in_parent = get_index_in_parent;
    atk->ref_state_set = ref_state_set;
    G_OBJECT_CLASS(klass)->finalize = finalize;
}

void instance_init(GTypeInstance* instance, gpointer) {
    self(instance)->item = -1;
}

GType base_type() {
    static GType const type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(ObjectClass);
        info.class_init = base_class_init;
        info.instance_size = sizeof(Object);
        info.instance_init = instance_init;
        GType const t =
            g_type_register_static(ATK_TYPE_OBJECT, "LayerAccessible", &info, GTypeFlags{});
        GInterfaceInfo const component{component_init, nullptr, nullptr};
        g_type_add_interface_static(t, ATK_TYPE_COMPONENT, &component);
        return t;
    }();
    return type;
}

struct Interface {
    GType type;
    GInterfaceInitFunc init;
};

GType derived_type(char const* name, std::initializer_list<Interface> interfaces) {
    GTypeInfo info{};
    info.class_size = sizeof(ObjectClass);
    info.instance_size = sizeof(Object);
    GType const t = g_type_register_static(base_type(), name, &info, GTypeFlags{});
    for (Interface const& i : interfaces) {
        GInterfaceInfo const iface{i.init, nullptr, nullptr};
        g_type_add_interface_static(t, i.type, &iface);
    }
    return t;
}

struct KindInfo {
    ObjectKind kind;
    AtkRole role;
    GType type;
};

std::vector<KindInfo> const& kinds() {
    static std::vector<KindInfo> const table = [] {
        GType const window =
            derived_type("LayerAccessibleWindow", {{ATK_TYPE_WINDOW, window_init}});
        GType const edit =
            derived_type("LayerAccessibleEdit",
                         {{ATK_TYPE_TEXT, text_init}, {ATK_TYPE_EDITABLE_TEXT, editable_init}});
        // Buttons, check boxes and menu entries: what can be pressed.
        GType const pressable =
            derived_type("LayerAccessiblePressable", {{ATK_TYPE_ACTION, action_init}});
        return std::vector<KindInfo>{
            {ObjectKind::application, ATK_ROLE_APPLICATION, base_type()},
            {ObjectKind::window, ATK_ROLE_DIALOG, window},
            {ObjectKind::edit, ATK_ROLE_TEXT, edit},
            {ObjectKind::button, ATK_ROLE_PUSH_BUTTON, pressable},
            {ObjectKind::check_box, ATK_ROLE_CHECK_BOX, pressable},
            {ObjectKind::label, ATK_ROLE_LABEL, base_type()},
            {ObjectKind::image, ATK_ROLE_IMAGE, base_type()},
            {ObjectKind::menu, ATK_ROLE_POPUP_MENU, base_type()},
            {ObjectKind::item, ATK_ROLE_MENU_ITEM, pressable},
        };
    }();
    return table;
}

KindInfo const& info_of(ObjectKind kind) {
    for (KindInfo const& k : kinds()) {
        if (k.kind == kind) {
            return k;
        }
    }
    g_assert_not_reached();
}

}  // namespace

AtkObject* new_accessible(ObjectKind kind, AccessibleTree& tree, HWND wnd, int item,
                          AtkObject* parent) {
    KindInfo const& info = info_of(kind);
    auto* object = ATK_OBJECT(g_object_new(info.type, nullptr));
    Object* o = self(object);
    o->tree = &tree;
    o->kind = kind;
    o->wnd = wnd;
    o->item = item;
    atk_object_set_role(object, info.role);
    if (parent != nullptr) {
        atk_object_set_parent(object, parent);
    }
    return object;
}

AccessibleObject* accessible_of(AtkObject* object) {
    return object != nullptr && G_TYPE_CHECK_INSTANCE_TYPE(object, base_type()) ? self(object)
                                                                                : nullptr;
}

void make_defunct(AtkObject* object) {
    Object* o = self(object);
    if (o->defunct) {
        return;
    }
    o->defunct = TRUE;
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    o->tree = nullptr;
    o->wnd = nullptr;
}

}  // namespace platform::a11y
