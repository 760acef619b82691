// What a top-level window has beside its controls in the accessible tree, never drawn: its status
// bar, whose notification tells what the program announces (a screen reader speaks a
// notification of a status bar as it shows, wherever its focus is), and its note, a read-only
// text that takes the screen reader's focus on request while the window's control keeps the
// layer's. The status bar is a top-level object of the application, beside the window: a
// notification inside a dialog would be told with the whole dialog's name and description.
#include <algorithm>
#include <utility>

#include "platform/a11y/accessible_tree.h"
#include "platform/user/user.h"

namespace platform::a11y {

AccessibleTree::Extras const* AccessibleTree::extras_of(HWND top) const {
    auto const it = extras_.find(top);
    return it != extras_.end() ? &it->second : nullptr;
}

std::vector<AtkObject*> AccessibleTree::extra_children(HWND top) const {
    Extras const* e = extras_of(top);
    return e != nullptr && e->note != nullptr ? std::vector<AtkObject*>{e->note}
                                              : std::vector<AtkObject*>{};
}

std::vector<AtkObject*> AccessibleTree::status_bars() const {
    std::vector<AtkObject*> bars;
    for (HWND top : top_levels_) {
        if (Extras const* e = extras_of(top); e != nullptr && e->bar != nullptr) {
            bars.push_back(e->bar);
        }
    }
    return bars;
}

std::string AccessibleTree::extra_name(AccessibleObject const& object) const {
    Extras const* e = extras_of(object.wnd);
    return e != nullptr && object.kind == ObjectKind::notification ? e->announced : std::string{};
}

void AccessibleTree::add_extra(HWND top, AtkObject*& slot, ObjectKind kind, AtkObject* parent) {
    if (slot != nullptr) {
        return;
    }
    slot = new_accessible(kind, *this, top, -1, parent);
    g_signal_emit_by_name(parent, "children-changed::add", atk_object_get_index_in_parent(slot),
                          slot);
}

void AccessibleTree::drop_extras(HWND top) {
    auto const it = extras_.find(top);
    if (it == extras_.end()) {
        return;
    }
    for (AtkObject* o : {it->second.notification, it->second.bar, it->second.note}) {
        if (o != nullptr) {
            make_defunct(o);
            g_object_unref(o);
        }
    }
    extras_.erase(it);
}

void AccessibleTree::announced(HWND top, std::string const& text) {
    AtkObject* window = object_of(top);
    if (window == nullptr) {
        return;
    }
    Extras& e = extras_[top];
    add_extra(top, e.bar, ObjectKind::status_bar, root_);
    add_extra(top, e.notification, ObjectKind::notification, e.bar);
    e.announced = text;
    g_object_notify(G_OBJECT(e.notification), "accessible-name");
    atk_object_notify_state_change(e.notification, ATK_STATE_SHOWING, TRUE);
}

// A note is replaced whole: the old one goes (with the focus it had) and the new one comes.
void AccessibleTree::note_changed(HWND top) {
    AtkObject* window = object_of(top);
    if (window == nullptr) {
        return;
    }
    Extras& e = extras_[top];
    if (e.note != nullptr) {
        focus_note(top, false);
        gint const index = atk_object_get_index_in_parent(e.note);
        AtkObject* old = std::exchange(e.note, nullptr);
        make_defunct(old);
        g_signal_emit_by_name(window, "children-changed::remove", index, old);
        g_object_unref(old);
    }
    e.note_caret = 0;
    if (!user::accessible_note(top).empty()) {
        add_extra(top, e.note, ObjectKind::note, window);
    }
}

bool AccessibleTree::note_focused(HWND top) const {
    Extras const* e = extras_of(top);
    return e != nullptr && e->note_focused;
}

gint AccessibleTree::note_caret(HWND top) const {
    Extras const* e = extras_of(top);
    return e != nullptr ? e->note_caret : 0;
}

bool AccessibleTree::focus_note(HWND top, bool focused) {
    auto const it = extras_.find(top);
    if (it == extras_.end() || it->second.note == nullptr) {
        return false;
    }
    Extras& e = it->second;
    if (e.note_focused == focused) {
        return true;
    }
    e.note_focused = focused;
    HWND const focus = GetFocus();
    AtkObject* control =
        focus != nullptr && user::parent_window(focus) == top ? object_of(focus) : nullptr;
    if (control != nullptr && focused) {
        atk_object_notify_state_change(control, ATK_STATE_FOCUSED, FALSE);
    }
    atk_object_notify_state_change(e.note, ATK_STATE_FOCUSED, focused);
    if (control != nullptr && !focused) {
        atk_object_notify_state_change(control, ATK_STATE_FOCUSED, TRUE);
    }
    return true;
}

void AccessibleTree::leave_note(HWND top) {
    auto const it = extras_.find(top);
    if (it != extras_.end() && std::exchange(it->second.note_focused, false)) {
        atk_object_notify_state_change(it->second.note, ATK_STATE_FOCUSED, FALSE);
    }
}

void AccessibleTree::move_note_caret(HWND top, gint caret) {
    auto const it = extras_.find(top);
    if (it == extras_.end() || it->second.note == nullptr) {
        return;
    }
    std::string const note = user::accessible_note(top);
    gint const count = static_cast<gint>(g_utf8_strlen(note.c_str(), -1));
    caret = std::clamp(caret, 0, count);
    if (std::exchange(it->second.note_caret, caret) != caret) {
        g_signal_emit_by_name(it->second.note, "text-caret-moved", caret);
    }
}

std::string AccessibleTree::description_of(AccessibleObject const& object) const {
    Extras const* e = extras_of(object.wnd);
    bool const told = object.kind == ObjectKind::window && e != nullptr && e->described;
    return told ? std::string{} : user::accessible_description(object.wnd);
}

void AccessibleTree::description_told(HWND top) {
    AtkObject* window = object_of(top);
    if (window == nullptr || user::accessible_description(top).empty() ||
        std::exchange(extras_[top].described, true)) {
        return;
    }
    g_object_notify(G_OBJECT(window), "accessible-description");
}

void AccessibleTree::busy_changed(HWND top, bool busy) {
    if (AtkObject* object = object_of(top)) {
        atk_object_notify_state_change(object, ATK_STATE_BUSY, busy);
    }
}

}  // namespace platform::a11y
