/*
 * Turns the nodes of the accessible tree into GObject types that ATK can query. ATK calls the
 * callbacks here through class and interface tables; they cast the object back, check that it is
 * still alive, and ask its AccessibleTree or the window layer for the current answer, so names,
 * children and states are computed per call. new_accessible picks the registered type and role for
 * a kind and ties the object to its tree. make_defunct cuts that tie, after which an object that
 * somebody still references gives neutral answers.
 */
#include "platform/a11y/accessible_object.h"

#include <algorithm>
#include <string>

#include "platform/a11y/accessible_interfaces.h"
#include "platform/a11y/accessible_tree.h"
#include "platform/user/user.h"
#include "platform/user/window_observer.h"

namespace platform::a11y {

namespace {

using Object = AccessibleObject;
// The parent class struct has to come first, since GObject casts between the two. The derived
// types add no class members and register with this same size.
struct ObjectClass {
    AtkObjectClass parent;
};

// ---- AtkObject -------------------------------------------------------------------------------

gpointer base_parent_class = nullptr;

// ATK does not free the returned string, so the object keeps the copy. The pointer holds until the
// next call on the same object or until finalize; a dead object answers with an empty string
// rather than null.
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
    // Extras carry the handle of their top-level window, so without this test a status bar or note
    // would repeat that window's description.
    if (!alive(o) || o->wnd == nullptr || is_extra(*o)) {
        return "";
    }
    g_free(o->description);
    o->description = g_strdup(o->tree->description_of(*o).c_str());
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
    // The caller receives a reference of its own and must drop it; the list from the tree is
    // merely borrowed.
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

// The position is looked up in the parent's current child list, so it is -1 for an object that is
// not listed there. Code that signals a removal must therefore take the index while the object is
// still listed, as note_changed does, and code that signals an addition must list the object
// first.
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
        // While the note of the top-level window holds the screen reader's focus, the control with
        // the layer's focus does not report it, so the two don't both claim to be focused.
        if (GetFocus() == wnd && !o.tree->note_focused(user::parent_window(wnd))) {
            add(ATK_STATE_FOCUSED);
        }
    }
    if (kind == ObjectKind::note) {
        add(ATK_STATE_FOCUSABLE);
        add(ATK_STATE_SINGLE_LINE);
        add(ATK_STATE_READ_ONLY);
        // A note's handle is the top-level window itself, so it is passed directly, whereas a
        // control above has to go through its parent window.
        if (o.tree->note_focused(wnd)) {
            add(ATK_STATE_FOCUSED);
        }
    }
    if (kind == ObjectKind::window && GetActiveWindow() == wnd) {
        add(ATK_STATE_ACTIVE);
    }
    if (kind == ObjectKind::window && user::is_busy(wnd)) {
        add(ATK_STATE_BUSY);
    }
    if (kind == ObjectKind::window && user::is_modal(wnd)) {
        add(ATK_STATE_MODAL);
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
        // A dead object reports this state alone; its tree and window pointers may already be
        // null, so nothing further can be asked.
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    if (o->wnd != nullptr) {
        add_window_states(*o, set);
        return set;
    }
    // Objects without a window handle have no window to ask, so they count as enabled and showing
    // for as long as they live.
    for (AtkStateType const state :
         {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE, ATK_STATE_SHOWING}) {
        atk_state_set_add_state(set, state);
    }
    if (o->kind == ObjectKind::menu) {
        atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
        if (o->tree->menu_focused()) {
            atk_state_set_add_state(set, ATK_STATE_FOCUSED);
        }
    }
    if (o->kind == ObjectKind::item && !o->tree->item_is_separator(o->item)) {
        atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
        atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
        // The selected entry is reported as focused too, because a menu entry has no window that
        // could hold the focus.
        if (o->tree->item_selected(o->item)) {
            atk_state_set_add_state(set, ATK_STATE_SELECTED);
            atk_state_set_add_state(set, ATK_STATE_FOCUSED);
        }
    }
    return set;
}

// Every object says which toolkit made it, as the toolkits' own objects do.
AtkAttributeSet* get_attributes(AtkObject*) {
    // The caller frees the list together with the struct and both strings, so each part comes from
    // GLib's allocator and none may be a literal.
    auto* toolkit = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    toolkit->name = g_strdup("toolkit");
    toolkit->value = g_strdup(atk_get_toolkit_name());
    return g_slist_append(nullptr, toolkit);
}

void finalize(GObject* object) {
    g_free(self(object)->name);
    g_free(self(object)->description);
    // Chaining up must come last: the parent's finalize goes on to free the instance that holds
    // the two strings.
    G_OBJECT_CLASS(base_parent_class)->finalize(object);
}

// ---- AtkComponent ----------------------------------------------------------------------------

void get_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                 AtkCoordType coords) {
    Object* o = self(component);
    // A dead object yields an empty box at 0, 0. Otherwise the offset moves the origin and leaves
    // the size alone: a box from 10 to 110 with an x offset of 5 gives x = 15 and width = 100.
    RECT const box = alive(o) ? o->tree->box_of(*o) : RECT{};
    POINT const offset = alive(o) ? o->tree->offset_of(*o, coords) : POINT{};
    *x = box.left + offset.x;
    *y = box.top + offset.y;
    *width = box.right - box.left;
    *height = box.bottom - box.top;
}

AtkObject* ref_accessible_at_point(AtkComponent* component, gint x, gint y, AtkCoordType coords) {
    Object* o = self(component);
    AtkObject* child = alive(o) ? o->tree->child_at(*o, {x, y}, coords) : nullptr;
    return child != nullptr ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

AtkLayer get_layer(AtkComponent* component) {
    // No check for a live object is needed, as make_defunct leaves the kind in place.
    ObjectKind const kind = self(component)->kind;
    if (kind == ObjectKind::menu || kind == ObjectKind::item) {
        return ATK_LAYER_POPUP;
    }
    return kind == ObjectKind::window ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET;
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
    // The focus is requested through the input queue, as an event at the middle of the control: a
    // box from 20 to 120 gives x = 70. TRUE thus means that the request was queued, not that the
    // focus has moved.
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
    iface->ref_accessible_at_point = ref_accessible_at_point;
    iface->get_layer = get_layer;
    iface->grab_focus = grab_focus;
}

// ---- AtkAction (buttons, check boxes, menu entries) ------------------------------------------

gint get_n_actions(AtkAction* action) {
    Object* o = self(action);
    // Objects that are not menu entries have item -1, so the range test keeps them from being
    // looked up as entries. A separator offers no action.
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

// AtkWindow consists of signals and has no methods to fill in; implementing it is what lets an
// object emit them.
void window_init(gpointer, gpointer) {}

// ---- AtkImage (a static icon) ----------------------------------------------------------------

void get_image_position(AtkImage* image, gint* x, gint* y, AtkCoordType coords) {
    // get_extents writes through all four pointers, so the unwanted values need somewhere to go.
    gint width = 0;
    gint height = 0;
    get_extents(ATK_COMPONENT(image), x, y, &width, &height, coords);
}

void get_image_size(AtkImage* image, gint* width, gint* height) {
    gint x = 0;
    gint y = 0;
    // The coordinate type affects just the discarded position, so the choice makes no difference
    // to the size.
    get_extents(ATK_COMPONENT(image), &x, &y, width, height, ATK_XY_WINDOW);
}

gchar const* get_image_description(AtkImage* image) {
    return atk_object_get_name(ATK_OBJECT(image));
}

void image_init(gpointer interface, gpointer) {
    auto* iface = static_cast<AtkImageIface*>(interface);
    iface->get_image_position = get_image_position;
    iface->get_image_size = get_image_size;
    iface->get_image_description = get_image_description;
}

// ---- The types -------------------------------------------------------------------------------

void base_class_init(gpointer klass, gpointer) {
    // This has to run for the base type alone. If a derived type ran it as well, the saved parent
    // would become the base class, and finalize would call itself without end.
    base_parent_class = g_type_class_peek_parent(klass);
    auto* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = get_name;
    atk->get_description = get_description;
    atk->get_n_children = get_n_children;
    atk->ref_child = ref_child;
    atk->get_index_in_parent = get_index_in_parent;
    atk->ref_state_set = ref_state_set;
    atk->get_attributes = get_attributes;
    G_OBJECT_CLASS(klass)->finalize = finalize;
}

void instance_init(GTypeInstance* instance, gpointer) {
    // GObject zeroes a new instance, but 0 would pass for a menu entry's index, so "no entry"
    // needs its own value.
    self(instance)->item = -1;
}

// GLib accepts a type name once per process, hence the static that registers on the first call.
// The component interface is added here so that the derived types inherit it.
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

// Must run once per name, which the static table in kinds ensures. No class_init is given, so the
// new type keeps the callbacks copied from the base class and differs just in its interfaces.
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

// The first call registers the derived types. Kinds may share a type, as a button and a menu entry
// do, because the role is set on the instance and not on the class.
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
        GType const label = derived_type("LayerAccessibleLabel", {{ATK_TYPE_TEXT, text_init}});
        GType const image = derived_type("LayerAccessibleImage", {{ATK_TYPE_IMAGE, image_init}});
        // A popup menu is a window of its own on the display. Its role is the toolkits' for a
        // menu (screen readers name a menu by it as they enter it).
        GType const menu = derived_type("LayerAccessibleMenu", {{ATK_TYPE_WINDOW, window_init}});
        GType const note = derived_type("LayerAccessibleNote", {{ATK_TYPE_TEXT, text_init}});
        return std::vector<KindInfo>{
            {ObjectKind::application, ATK_ROLE_APPLICATION, base_type()},
            {ObjectKind::window, ATK_ROLE_DIALOG, window},
            {ObjectKind::edit, ATK_ROLE_TEXT, edit},
            {ObjectKind::button, ATK_ROLE_PUSH_BUTTON, pressable},
            {ObjectKind::check_box, ATK_ROLE_CHECK_BOX, pressable},
            {ObjectKind::label, ATK_ROLE_LABEL, label},
            {ObjectKind::image, ATK_ROLE_IMAGE, image},
            {ObjectKind::menu, ATK_ROLE_MENU, menu},
            {ObjectKind::item, ATK_ROLE_MENU_ITEM, pressable},
            {ObjectKind::status_bar, ATK_ROLE_STATUSBAR, base_type()},
            {ObjectKind::notification, ATK_ROLE_NOTIFICATION, base_type()},
            {ObjectKind::note, ATK_ROLE_TEXT, note},
        };
    }();
    return table;
}

// A new ObjectKind needs a row in the table before an object of it is created; a kind without one
// aborts the program here.
KindInfo const& info_of(ObjectKind kind) {
    for (KindInfo const& k : kinds()) {
        if (k.kind == kind) {
            return k;
        }
    }
    g_assert_not_reached();
}

}  // namespace

// The returned reference belongs to the caller, which calls make_defunct before releasing it, as
// drop_extras does, because others may hold the object longer. The tree is kept as a plain
// pointer, so it must not go away while the object is alive. A null parent leaves the object
// without one.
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

// Gives null for null and for ATK objects of foreign types; the derived types pass, since the
// check accepts descendants of the base type.
AccessibleObject* accessible_of(AtkObject* object) {
    return object != nullptr && G_TYPE_CHECK_INSTANCE_TYPE(object, base_type()) ? self(object)
                                                                                : nullptr;
}

void make_defunct(AtkObject* object) {
    Object* o = self(object);
    if (o->defunct) {
        return;
    }
    // The flag is set before the signal, so a listener that asks for the states at once already
    // gets the defunct set. A repeated call returns early and does not signal again. The reference
    // count is untouched: releasing the object remains the owner's task.
    o->defunct = TRUE;
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    o->tree = nullptr;
    o->wnd = nullptr;
}

}  // namespace platform::a11y
