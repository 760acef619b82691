/*
 * Keeps an accessible object for each window it is told of, and for the open popup menu and its
 * entries, and turns the layer's notices into ATK signals. The constructor registers the tree as
 * the window observer and takes in the windows already there; created and destroyed then keep the
 * map and the list of top-level windows in step. Window names, boxes and children are read from
 * the layer when asked, while popup_ holds a copy of the open menu. Changes to an edit's text may
 * be held back or spaced out, and are then told from prepare and dispatch, around the poll.
 */
#include "platform/a11y/accessible_tree.h"

#include <algorithm>

#include "platform/user/user.h"

namespace platform::a11y {

namespace {

ObjectKind kind_for(HWND wnd) {
    switch (user::window_role(wnd)) {
        case user::WindowRole::dialog:
            return ObjectKind::window;
        case user::WindowRole::edit:
            return ObjectKind::edit;
        case user::WindowRole::push_button:
            return ObjectKind::button;
        case user::WindowRole::check_box:
            return ObjectKind::check_box;
        case user::WindowRole::static_icon:
            return ObjectKind::image;
        case user::WindowRole::static_text:
            break;
    }
    return ObjectKind::label;
}

// The top-level window that the window is in (itself when it is one); null for null.
HWND top_level_of(HWND wnd) {
    HWND top = wnd;
    for (HWND w = wnd; w != nullptr; w = user::parent_window(w)) {
        top = w;
    }
    return top;
}

gint char_count(std::string const& s) {
    return static_cast<gint>(g_utf8_strlen(s.c_str(), static_cast<gssize>(s.size())));
}

}  // namespace

AccessibleTree::AccessibleTree(std::string application_name, Backend const& clock)
    : application_name_(std::move(application_name)),
      clock_(clock),
      root_(new_accessible(ObjectKind::application, *this, nullptr, -1, nullptr)) {
    // The root already exists here, since adopt hangs the top-level windows on it. Windows taken
    // in this way are not announced with children-changed, unlike those that come through created.
    user::set_window_observer(this);
    for (HWND top : user::top_level_windows()) {
        adopt(top);
    }
    // A menu that is already open goes through the same two calls as one that opens later, so
    // popup_ ends up in the same state. A selection of -1 changes nothing in the second call.
    if (std::optional<user::OpenPopupMenu> const popup = user::open_popup_menu()) {
        popup_opened(popup->top, popup->menu, popup->boxes);
        popup_selected(popup->selected);
    }
}

void AccessibleTree::adopt(HWND wnd) {
    // The parent goes first, because add_object refuses a window whose parent has no object. When
    // it refuses, the whole branch below is left out.
    if (add_object(wnd) == nullptr) {
        return;
    }
    for (HWND child : user::child_windows(wnd)) {
        adopt(child);
    }
}

AccessibleTree::~AccessibleTree() {
    // Detached first, so that no notice arrives while the objects are being taken down. The popup
    // goes before the root because drop_popup still emits on the root.
    user::set_window_observer(nullptr);
    drop_popup();
    for (HWND top : top_levels_) {
        drop_extras(top);
    }
    for (auto& [wnd, object] : objects_) {
        // A listener may hold a reference of its own, so the object can outlive the tree. It is
        // made defunct before the tree's reference goes, so that it no longer answers through the
        // tree.
        make_defunct(object);
        g_object_unref(object);
    }
    make_defunct(root_);
    g_object_unref(root_);
}

AtkObject* AccessibleTree::object_of(HWND wnd) const {
    auto const it = objects_.find(wnd);
    return it != objects_.end() ? it->second : nullptr;
}

// The order is a contract with the indexes in the children-changed signals: top-level windows,
// then the open menu, then the status bars. With two windows these are 0 and 1, the menu is 2, and
// the status bars start at 3, or at 2 when no menu is open.
std::vector<AtkObject*> AccessibleTree::top_level_objects() const {
    std::vector<AtkObject*> children;
    for (HWND top : top_levels_) {
        children.push_back(object_of(top));
    }
    if (popup_.menu != nullptr) {
        children.push_back(popup_.menu);
    }
    for (AtkObject* bar : status_bars()) {
        children.push_back(bar);
    }
    return children;
}

std::vector<AtkObject*> AccessibleTree::children_of(AccessibleObject const& object) const {
    if (&object.parent == root_) {
        return top_level_objects();
    }
    if (&object.parent == popup_.menu) {
        return popup_.items;
    }
    std::vector<AtkObject*> children;
    if (object.kind == ObjectKind::status_bar) {
        children.push_back(extras_of(object.wnd)->notification);
    }
    // A status bar, notification or note carries the wnd of its top-level window, so without this
    // test it would list that window's controls as its own children.
    if (object.wnd == nullptr || is_extra(object)) {
        return children;
    }
    for (HWND child : user::child_windows(object.wnd)) {
        if (AtkObject* o = object_of(child)) {
            children.push_back(o);
        }
    }
    // These come after the controls, so that they do not shift a control's index.
    for (AtkObject* o : extra_children(object.wnd)) {
        children.push_back(o);
    }
    return children;
}

std::string AccessibleTree::name_of(AccessibleObject const& object) const {
    if (&object.parent == root_) {
        return application_name_;
    }
    // Entries and the menu have no window, so they are answered from popup_ before the test for a
    // null wnd.
    if (object.item >= 0) {
        return static_cast<std::size_t>(object.item) < popup_.labels.size()
                   ? popup_.labels[static_cast<std::size_t>(object.item)]
                   : std::string{};
    }
    if (&object.parent == popup_.menu) {
        return popup_.name;
    }
    if (object.wnd == nullptr) {
        return {};
    }
    if (is_extra(object)) {
        return extra_name(object);
    }
    // A name given for accessibility wins over what follows from the role. The window's own label
    // is the last resort.
    std::string name = user::accessible_name(object.wnd);
    if (!name.empty()) {
        return name;
    }
    switch (user::window_role(object.wnd)) {
        case user::WindowRole::edit:
            return {};  // a box's text is its value, not its name
        case user::WindowRole::static_icon:
            return application_name_;  // a dialog's icon is the program's
        case user::WindowRole::static_text:
        case user::WindowRole::push_button:
        case user::WindowRole::check_box:
        case user::WindowRole::dialog:
            break;
    }
    return user::window_label(object.wnd);
}

RECT AccessibleTree::box_of(AccessibleObject const& object) const {
    if (&object.parent == popup_.menu && !popup_.boxes.empty()) {
        // The menu's box is the union of its entries' boxes. It starts from the first entry, as an
        // empty box would pull the result to (0, 0): {10,10,90,30} and {10,30,120,50} give
        // {10,10,120,50}.
        RECT all = popup_.boxes.front();
        for (RECT const& box : popup_.boxes) {
            all = {std::min(all.left, box.left), std::min(all.top, box.top),
                   std::max(all.right, box.right), std::max(all.bottom, box.bottom)};
        }
        return all;
    }
    if (object.item >= 0) {
        return static_cast<std::size_t>(object.item) < popup_.boxes.size()
                   ? popup_.boxes[static_cast<std::size_t>(object.item)]
                   : RECT{};
    }
    // The extras are never drawn, so they get an empty box even though their wnd is a real window.
    return object.wnd != nullptr && !is_extra(object) ? user::window_box(object.wnd) : RECT{};
}

// Gives what must be added to a box from box_of to express it in the coordinates asked for. Window
// coordinates need no shift, and the application has no place of its own, so both give zero.
POINT AccessibleTree::offset_of(AccessibleObject const& object, AtkCoordType coords) const {
    bool const in_popup = object.item >= 0 || &object.parent == popup_.menu;
    bool const top_level = user::parent_window(object.wnd) == nullptr;
    if (coords == ATK_XY_WINDOW || (object.wnd == nullptr && !in_popup)) {
        return {};
    }
    if (coords == ATK_XY_SCREEN || top_level) {
        return in_popup ? user::popup_screen_origin() : user::screen_origin(object.wnd);
    }
    // Both boxes are in window coordinates, so taking away the parent's corner makes the child
    // relative to it: a child at (50, 80) in a parent at (40, 60) comes out at (10, 20).
    RECT const parent = user::window_box(user::parent_window(object.wnd));
    return {-parent.left, -parent.top};
}

AtkObject* AccessibleTree::child_at(AccessibleObject const& object, POINT point,
                                    AtkCoordType coords) const {
    for (AtkObject* child : children_of(object)) {
        AccessibleObject const& c = *accessible_of(child);
        POINT const offset = offset_of(c, coords);
        RECT const box = box_of(c);
        // The right and bottom edges are outside, so a point on the line between two touching
        // boxes falls in one of them only. An empty box can match nothing, which keeps the extras
        // out. Only direct children are tried, and the first match wins.
        if (point.x >= box.left + offset.x && point.x < box.right + offset.x &&
            point.y >= box.top + offset.y && point.y < box.bottom + offset.y) {
            return child;
        }
    }
    return nullptr;
}

// An empty label is what marks a separator. An index out of range is not one.
bool AccessibleTree::item_is_separator(int item) const {
    return item >= 0 && static_cast<std::size_t>(item) < popup_.labels.size() &&
           popup_.labels[static_cast<std::size_t>(item)].empty();
}

namespace {

// A click at the middle of the box, to a window or (none) to the open popup menu.
void queue_click(HWND wnd, RECT const& box) {
    Event event;
    event.x = (box.left + box.right) / 2;
    event.y = (box.top + box.bottom) / 2;
    // One event serves for both halves, so the press and the release land on the same point.
    for (Event::Type type : {Event::Type::mouse_down, Event::Type::mouse_up}) {
        event.type = type;
        if (wnd != nullptr) {
            user::queue_input(wnd, event);
        } else {
            user::queue_popup_input(event);
        }
    }
}

}  // namespace

// True means that the click was queued, not that it has had its effect. An entry can be pressed
// only while the menu is open, and a separator never.
bool AccessibleTree::press(AccessibleObject const& object) const {
    if (object.item >= 0) {
        if (!popup_.open || item_is_separator(object.item)) {
            return false;
        }
        queue_click(nullptr, box_of(object));
        return true;
    }
    user::WindowRole const role = user::window_role(object.wnd);
    if (role != user::WindowRole::push_button && role != user::WindowRole::check_box) {
        return false;
    }
    queue_click(object.wnd, box_of(object));
    return true;
}

// Makes and records the object without telling anyone, so that adopt and created can share it. The
// map keeps the reference that new_accessible returns, and destroyed or the destructor gives it
// back.
AtkObject* AccessibleTree::add_object(HWND wnd) {
    HWND const parent = user::parent_window(wnd);
    AtkObject* parent_object = parent != nullptr ? object_of(parent) : root_;
    if (parent_object == nullptr) {
        return nullptr;
    }
    AtkObject* object = new_accessible(kind_for(wnd), *this, wnd, -1, parent_object);
    objects_[wnd] = object;
    if (parent == nullptr) {
        top_levels_.push_back(wnd);
    }
    // The starting text and caret are recorded so that later changes have something to be compared
    // with. Without them the first change would count as coming from an empty box with the caret
    // at 0, and the old text would not be reported as removed.
    if (user::window_role(wnd) == user::WindowRole::edit) {
        reported_[wnd] = user::window_text(wnd);
        carets_[wnd] = caret_now(wnd);
    }
    return object;
}

void AccessibleTree::created(HWND wnd) {
    AtkObject* object = add_object(wnd);
    if (object == nullptr) {
        return;
    }
    HWND const parent = user::parent_window(wnd);
    // The new window is taken to be the last of its siblings: as the third top-level window it
    // gets index 2.
    gint const index = parent == nullptr
                           ? static_cast<gint>(top_levels_.size()) - 1
                           : static_cast<gint>(user::child_windows(parent).size()) - 1;
    g_signal_emit_by_name(atk_object_get_parent(object), "children-changed::add", index, object);
}

void AccessibleTree::destroyed(HWND wnd) {
    auto const it = objects_.find(wnd);
    if (it == objects_.end()) {
        return;
    }
    AtkObject* object = it->second;
    // The parent, and below it the place among the siblings, are looked up while the window is
    // still listed, because the removal signal needs both.
    HWND const parent = user::parent_window(wnd);
    AtkObject* parent_object = parent != nullptr ? object_of(parent) : root_;
    gint index = -1;
    if (parent == nullptr) {
        drop_extras(wnd);
        auto const top = std::find(top_levels_.begin(), top_levels_.end(), wnd);
        index = static_cast<gint>(top - top_levels_.begin());
        // Sent before make_defunct, so that a listener can still ask the object what it was.
        g_signal_emit_by_name(object, "destroy");
        top_levels_.erase(top);
    } else {
        std::vector<HWND> const siblings = user::child_windows(parent);
        index =
            static_cast<gint>(std::find(siblings.begin(), siblings.end(), wnd) - siblings.begin());
    }
    // Everything kept under this handle goes before the removal is announced, so no held or
    // delayed text can be reported for a window that is gone.
    objects_.erase(it);
    reported_.erase(wnd);
    carets_.erase(wnd);
    std::erase(held_texts_, wnd);
    coalescer_.forget(wnd);
    make_defunct(object);
    if (parent_object != nullptr) {
        g_signal_emit_by_name(parent_object, "children-changed::remove", index, object);
    }
    // The removal signal still passes the object, so the tree's reference is given back only after
    // it.
    g_object_unref(object);
}

void AccessibleTree::shown(HWND top, bool visible) {
    AtkObject* object = object_of(top);
    if (object == nullptr) {
        return;
    }
    atk_object_notify_state_change(object, ATK_STATE_VISIBLE, visible);
    atk_object_notify_state_change(object, ATK_STATE_SHOWING, visible);
    if (visible) {
        g_signal_emit_by_name(object, "create");
    }
}

void AccessibleTree::text_changed(HWND wnd) {
    AtkObject* object = object_of(wnd);
    if (object == nullptr) {
        return;
    }
    // Outside an edit the text serves as the name, so a change of text is told as a change of name
    // and is neither held nor delayed.
    if (user::window_role(wnd) != user::WindowRole::edit) {
        g_object_notify(G_OBJECT(object), "accessible-name");
        return;
    }
    if (reported_[wnd].empty() && user::window_text(wnd).empty()) {
        return;  // an empty box emptied again: nothing to tell
    }
    if (holding_texts_) {
        // Each box is listed once however often it changes, since its text is read only when the
        // list is told.
        if (std::find(held_texts_.begin(), held_texts_.end(), wnd) == held_texts_.end()) {
            held_texts_.push_back(wnd);
        }
        return;
    }
    // True means that the change may be told now. Otherwise the coalescer keeps the box until
    // dispatch finds it due.
    if (coalescer_.changed(wnd, clock_.now())) {
        report_text(wnd);
    }
}

void AccessibleTree::report_text(HWND edit) {
    AtkObject* object = object_of(edit);
    if (object == nullptr) {
        return;
    }
    // A text written again is told again (a replay writes the numbers that a live display left):
    // the listener hears the box's text replaced.
    std::string const now = user::window_text(edit);
    // The new text is recorded before any signal goes out. The old one has to come from the
    // record, since the box no longer holds it: "12" replaced by "13" is told as two characters
    // removed at 0, then two inserted at 0.
    std::string const before = std::exchange(reported_[edit], now);
    if (!before.empty()) {
        g_signal_emit_by_name(object, "text-remove", 0, char_count(before), before.c_str());
    }
    if (!now.empty()) {
        g_signal_emit_by_name(object, "text-insert", 0, char_count(now), now.c_str());
    }
}

void AccessibleTree::tell_texts_held_back() {
    // Cleared first, and the list is moved out before the loop, so that a change arriving during
    // the signals takes the normal path and does not alter the list being walked.
    holding_texts_ = false;
    for (HWND edit : std::exchange(held_texts_, {})) {
        // A box that is back at its reported text is passed over: "5" to "6" and back to "5" while
        // held is not told. The coalescer is asked last, so it hears only of real differences.
        if (object_of(edit) != nullptr && user::window_text(edit) != reported_[edit] &&
            coalescer_.changed(edit, clock_.now())) {
            report_text(edit);
        }
    }
}

void AccessibleTree::prepare(std::vector<pollfd>&, int& timeout_ms) {
    // What was held is told first, because it may give the coalescer new work that next_due must
    // take into account.
    tell_texts_held_back();
    tell_focus_after_popup();
    std::optional<Milliseconds> const next = coalescer_.next_due();
    if (!next) {
        return;
    }
    auto const wait =
        static_cast<int>(std::max<Milliseconds::rep>((*next - clock_.now()).count(), 0));
    // The timeout is only ever shortened, and a negative one means to wait without limit. With a
    // text due in 120 ms, -1 and 500 become 120 while 50 stays; an overdue text gives 0.
    if (timeout_ms < 0 || wait < timeout_ms) {
        timeout_ms = wait;
    }
}

void AccessibleTree::dispatch(std::span<pollfd const>) {
    // The descriptors do not matter here: a text is due by the clock alone.
    for (HWND edit : coalescer_.due(clock_.now())) {
        report_text(edit);
    }
}

void AccessibleTree::focus_changed(HWND lost, HWND gained) {
    leave_note(top_level_of(gained != nullptr ? gained : lost));
    // The loss is told before the gain, so that a listener does not see two focused objects at
    // once.
    if (AtkObject* object = object_of(lost)) {
        atk_object_notify_state_change(object, ATK_STATE_FOCUSED, FALSE);
    }
    if (AtkObject* object = object_of(gained)) {
        atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
    }
}

void AccessibleTree::check_changed(HWND button) {
    if (AtkObject* object = object_of(button)) {
        atk_object_notify_state_change(object, ATK_STATE_CHECKED, user::is_checked(button));
    }
}

// A window that becomes active tells which of its controls has the focus, as the toolkits do
// (the focus was given before the window was shown, or is given back after it).
void AccessibleTree::activated(HWND top, bool active) {
    AtkObject* object = object_of(top);
    if (object == nullptr) {
        return;
    }
    atk_object_notify_state_change(object, ATK_STATE_ACTIVE, active);
    g_signal_emit_by_name(object, active ? "activate" : "deactivate");
    if (!active) {
        leave_note(top);
        description_told(top);
        return;
    }
    // From here until the next prepare, changes to edits are only noted, so the focus is told
    // before the texts that change as the window comes up.
    holding_texts_ = true;
    HWND const focus = GetFocus();
    // A focus that lies in another top-level window is not this window's to tell.
    if (AtkObject* focused =
            focus != nullptr && top_level_of(focus) == top ? object_of(focus) : nullptr) {
        atk_object_notify_state_change(focused, ATK_STATE_FOCUSED, TRUE);
    }
}

// Repeats the signals for the active window as it stands and changes nothing in the tree, for a
// listener that needs to hear them again.
void AccessibleTree::tell_focus_again() const {
    HWND const top = GetActiveWindow();
    AtkObject* object = object_of(top);
    if (object == nullptr) {
        return;
    }
    g_signal_emit_by_name(object, "activate");
    HWND const focus = GetFocus();
    if (AtkObject* focused =
            focus != nullptr && top_level_of(focus) == top ? object_of(focus) : nullptr) {
        atk_object_notify_state_change(focused, ATK_STATE_FOCUSED, TRUE);
    }
    // An open menu holds the focus over the window's control (see popup_opened).
    if (popup_.open) {
        // Told last, so that the listener ends on the menu and not on the control beneath it. The
        // index is good only because an entry is selected whenever menu_focused() is false.
        AtkObject* in_menu =
            menu_focused() ? popup_.menu : popup_.items[static_cast<std::size_t>(popup_.selected)];
        atk_object_notify_state_change(in_menu, ATK_STATE_FOCUSED, TRUE);
    }
}

// All three offsets are turned from bytes to characters against one reading of the text, so they
// can be compared and sent as they are.
AccessibleTree::Caret AccessibleTree::caret_now(HWND edit) {
    std::string const text = user::window_text(edit);
    auto const chars = [&text](std::size_t bytes) {
        return static_cast<gint>(
            g_utf8_strlen(text.c_str(), static_cast<gssize>(std::min(bytes, text.size()))));
    };
    auto const [start, end] = user::selection_of(edit);
    return {chars(user::caret_of(edit)), chars(start), chars(end)};
}

void AccessibleTree::caret_moved(HWND edit) {
    AtkObject* object = object_of(edit);
    if (object == nullptr) {
        return;
    }
    Caret const now = caret_now(edit);
    Caret const before = std::exchange(carets_[edit], now);
    // The two signals are independent. Extending an empty selection at 2 to 2..3 moves the caret
    // and sends both; dropping 2..5 with the caret already at 5 sends only the change of
    // selection.
    if (now.caret != before.caret) {
        g_signal_emit_by_name(object, "text-caret-moved", now.caret);
    }
    // An empty selection moving with the caret is no change of selection.
    bool const selected = now.start != now.end || before.start != before.end;
    if (selected && (now.start != before.start || now.end != before.end)) {
        g_signal_emit_by_name(object, "text-selection-changed");
    }
}

void AccessibleTree::popup_opened(HWND top, HMENU menu, std::span<RECT const> boxes) {
    // Only one menu is held at a time, so one that is still there is taken down and announced as
    // removed before the new one is built.
    drop_popup();
    description_told(top);  // the window was read before its menu opened
    popup_.open = true;
    popup_.name = user::window_label(top);
    popup_.labels = user::menu_labels(menu);
    popup_.boxes.assign(boxes.begin(), boxes.end());
    popup_.menu = new_accessible(ObjectKind::menu, *this, nullptr, -1, root_);
    // Objects, labels and boxes are matched by index, so a separator gets an object too; leaving
    // it out would shift the entries after it.
    for (std::size_t i = 0; i < popup_.labels.size(); ++i) {
        AtkObject* item =
            new_accessible(ObjectKind::item, *this, nullptr, static_cast<int>(i), popup_.menu);
        if (item_is_separator(static_cast<int>(i))) {
            atk_object_set_role(item, ATK_ROLE_SEPARATOR);
        }
        popup_.items.push_back(item);
    }
    // Announced only once the entries are in place, so a listener that asks back finds the menu
    // complete. The index is the place that top_level_objects gives the menu, just after the
    // windows.
    g_signal_emit_by_name(root_, "children-changed::add", static_cast<gint>(top_levels_.size()),
                          popup_.menu);
    g_signal_emit_by_name(popup_.menu, "create");
    // The menu takes the focus as it opens, as the toolkits' menus do; its selected entry then
    // takes it from the menu.
    popup_.selected = -1;
    atk_object_notify_state_change(popup_.menu, ATK_STATE_FOCUSED, TRUE);
}

void AccessibleTree::popup_selected(int item) {
    auto const object_at = [this](int i) {
        // An index without an entry, -1 included, stands for no entry.
        return i >= 0 && static_cast<std::size_t>(i) < popup_.items.size()
                   ? popup_.items[static_cast<std::size_t>(i)]
                   : nullptr;
    };
    int const before = std::exchange(popup_.selected, item);
    if (AtkObject* o = object_at(before)) {
        atk_object_notify_state_change(o, ATK_STATE_SELECTED, FALSE);
        atk_object_notify_state_change(o, ATK_STATE_FOCUSED, FALSE);
    }
    // The menu is told only when the focus passes between it and an entry. From -1 to 2 the menu
    // loses it, from 2 to 3 the menu hears nothing, and from 3 to -1 it gets the focus back.
    if (popup_.menu != nullptr && (before == -1) != (item < 0)) {
        atk_object_notify_state_change(popup_.menu, ATK_STATE_FOCUSED, item < 0);
    }
    if (AtkObject* o = object_at(item)) {
        atk_object_notify_state_change(o, ATK_STATE_SELECTED, TRUE);
        atk_object_notify_state_change(o, ATK_STATE_FOCUSED, TRUE);
    }
}

void AccessibleTree::popup_closed() {
    drop_popup();
    // The window is only remembered here; the focus is told at the next prepare, when it is known
    // whether the window is still active.
    refocus_after_popup_ = GetActiveWindow();
}

void AccessibleTree::tell_focus_after_popup() {
    // Taken and cleared in one step, so the return is told at most once. It is dropped when
    // another menu has opened or another window has become active in the meantime.
    HWND const top = std::exchange(refocus_after_popup_, nullptr);
    AtkObject* window = object_of(top);
    if (window == nullptr || popup_.open || GetActiveWindow() != top) {
        return;
    }
    g_signal_emit_by_name(window, "activate");
    HWND const focus = GetFocus();
    if (AtkObject* focused =
            focus != nullptr && top_level_of(focus) == top ? object_of(focus) : nullptr) {
        atk_object_notify_state_change(focused, ATK_STATE_FOCUSED, TRUE);
    }
}

void AccessibleTree::drop_popup() {
    if (popup_.menu == nullptr) {
        popup_ = {};
        return;
    }
    AtkObject* menu = popup_.menu;
    // The entries are moved out and popup_ is reset before any signal, so that a listener asking
    // for the root's children no longer finds the menu. The references now rest with these locals,
    // which must release them.
    std::vector<AtkObject*> const items = std::move(popup_.items);
    popup_ = {};
    for (AtkObject* item : items) {
        make_defunct(item);
        g_object_unref(item);
    }
    // The same order as for a window: the menu can still answer during "destroy", is defunct when
    // its removal is announced, and is released after the last signal that passes it.
    g_signal_emit_by_name(menu, "destroy");
    make_defunct(menu);
    g_signal_emit_by_name(root_, "children-changed::remove", static_cast<gint>(top_levels_.size()),
                          menu);
    g_object_unref(menu);
}

}  // namespace platform::a11y
