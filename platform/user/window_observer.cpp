// The window observer, the questions it may ask and the input it may queue.
#include "platform/user/window_observer.h"

#include "platform/user/dialog_manager.h"
#include "platform/user/geometry.h"
#include "platform/user/menus.h"
#include "platform/user/rect_ops.h"
#include "platform/user/window.h"

namespace platform::user {

using detail::find;
using detail::Window;
using detail::WindowKind;

void set_window_observer(WindowObserver* observer) {
    detail::state().observer = observer;
}

// A handle that finds no window answers static_text, the same as a plain label, so the role alone
// does not prove that the window exists.
WindowRole window_role(HWND wnd) {
    Window const* w = find(wnd);
    if (w == nullptr) {
        return WindowRole::static_text;
    }
    switch (w->kind) {
        case WindowKind::dialog:
            return WindowRole::dialog;
        case WindowKind::edit:
            return WindowRole::edit;
        case WindowKind::button:
            return detail::is_check_box(*w) ? WindowRole::check_box : WindowRole::push_button;
        case WindowKind::static_text:
            break;
    }
    // The mask leaves just the static's type, so an icon that also has a flag such as SS_NOPREFIX
    // still counts as one.
    return (w->style & SS_TYPEMASK) == SS_ICON ? WindowRole::static_icon : WindowRole::static_text;
}

std::vector<HWND> top_level_windows() {
    // The caller gets a copy, which stays valid to walk while windows are created or destroyed; a
    // handle in it may go stale meanwhile.
    return detail::state().top_levels;
}

std::vector<HWND> child_windows(HWND wnd) {
    std::vector<HWND> children;
    if (Window const* w = find(wnd)) {
        for (detail::Child const& child : w->children) {
            children.push_back(child.handle);
        }
    }
    return children;
}

HWND parent_window(HWND wnd) {
    Window const* w = find(wnd);
    return w != nullptr ? w->parent : nullptr;
}

std::string window_text(HWND wnd) {
    Window const* w = find(wnd);
    if (w == nullptr) {
        return {};
    }
    // An edit's current text is in its buffer; the text field does not follow it.
    return w->kind == WindowKind::edit ? w->edit.text() : w->text;
}

std::string window_label(HWND wnd) {
    Window const* w = find(wnd);
    // Edits, dialogs and SS_NOPREFIX statics keep each '&' as it stands. A button with "&Nom"
    // gives "Nom", while an SS_NOPREFIX static with the same text gives "&Nom".
    if (w == nullptr || w->kind == WindowKind::edit || w->kind == WindowKind::dialog ||
        (w->kind == WindowKind::static_text && (w->style & SS_NOPREFIX) != 0)) {
        return window_text(wnd);
    }
    return detail::without_marks(w->text);
}

bool is_checked(HWND button) {
    Window const* w = find(button);
    return w != nullptr && w->checked;
}

bool is_read_only(HWND edit) {
    Window const* w = find(edit);
    return w != nullptr && (w->style & ES_READONLY) != 0;
}

bool is_modal(HWND top) {
    Window const* w = find(top);
    if (w == nullptr || w->top == nullptr || w->top->owner == nullptr) {
        return false;
    }
    HWND const owner = w->top->owner;
    // Modality is read from the owner's present state: the same dialog stops being modal once its
    // owner is enabled again. The owner is looked up first so that one already destroyed does not
    // count as blocked.
    return find(owner) != nullptr && !IsWindowEnabled(owner);
}

std::size_t caret_of(HWND edit) {
    Window const* w = find(edit);
    return w != nullptr ? w->edit.caret() : 0;
}

RECT window_box(HWND wnd) {
    Window* w = find(wnd);
    if (w == nullptr) {
        return {};
    }
    POINT const origin = detail::surface_origin(*w);
    // Moves the client rectangle by the window's origin on the surface: (0, 0, 80, 20) with origin
    // (10, 30) becomes (10, 30, 90, 50).
    return detail::offset(detail::client_rect(*w), origin.x, origin.y);
}

POINT screen_origin(HWND wnd) {
    Window* w = find(wnd);
    // Only the top-level window has a surface, so a control answers with the origin of the window
    // that contains it.
    return w != nullptr ? backend().screen_origin(detail::top_level_of(*w)->top->surface) : POINT{};
}

POINT popup_screen_origin() {
    SurfaceId const popup = detail::state().popup;
    return popup != kNoSurface ? backend().screen_origin(popup) : POINT{};
}

namespace {

// Gives null for a live window of another kind too, so the text functions below never run edit
// code on a button or a dialog.
Window* find_edit(HWND wnd) {
    Window* w = find(wnd);
    return w != nullptr && w->kind == WindowKind::edit ? w : nullptr;
}

}  // namespace

RECT text_box(HWND edit, std::size_t begin, std::size_t end) {
    Window* w = find_edit(edit);
    if (w == nullptr) {
        return {};
    }
    POINT const origin = detail::surface_origin(*w);
    return detail::offset(detail::edit_text_box(*w, begin, end), origin.x, origin.y);
}

// Works in the edit's client coordinates: the surface origin is taken off the point first, then
// the height is tested, then the horizontal position.
std::size_t text_offset_at(HWND edit, POINT point) {
    Window* w = find_edit(edit);
    if (w == nullptr) {
        return std::string::npos;
    }
    POINT const origin = detail::surface_origin(*w);
    // The empty range gives a box of no width, used here for its top and bottom alone. With
    // origin.y 50 and a line from 3 to 16, point.y 65 gives y 15 and is inside; 66 gives 16 and is
    // outside.
    RECT const line = detail::edit_text_box(*w, 0, 0);
    LONG const y = point.y - origin.y;
    if (y < line.top || y >= line.bottom) {
        return std::string::npos;
    }
    return detail::edit_offset_at(*w, point.x - origin.x);
}

void select_text(HWND edit, std::size_t anchor, std::size_t caret) {
    if (Window* w = find_edit(edit)) {
        detail::edit_select(*w, anchor, caret);
    }
}

std::pair<std::size_t, std::size_t> selection_of(HWND edit) {
    Window const* w = find_edit(edit);
    // A refused handle gives {0, 0}, which reads as no selection.
    return w != nullptr ? std::pair{w->edit.selection_start(), w->edit.selection_end()}
                        : std::pair<std::size_t, std::size_t>{};
}

void set_accessible_name(HWND wnd, std::string_view name) {
    if (Window* w = find(wnd)) {
        w->accessible_name = name;
    }
}

std::string accessible_name(HWND wnd) {
    Window const* w = find(wnd);
    return w != nullptr ? w->accessible_name : std::string{};
}

void set_accessible_description(HWND wnd, std::string_view description) {
    if (Window* w = find(wnd)) {
        w->accessible_description = description;
    }
}

std::string accessible_description(HWND wnd) {
    Window const* w = find(wnd);
    return w != nullptr ? w->accessible_description : std::string{};
}

void announce(HWND wnd, std::string_view text) {
    Window* w = find(wnd);
    if (w == nullptr || text.empty()) {
        return;
    }
    if (WindowObserver* o = detail::observer()) {
        // Reported for the top-level window even when a control was given. The view is copied
        // because the observer takes a std::string.
        o->announced(detail::top_level_of(*w)->handle, std::string(text));
    }
}

void set_accessible_note(HWND wnd, std::string_view note) {
    Window* w = find(wnd);
    // Only top-level windows hold a note, and setting the same one again returns here, so the
    // observer hears of real changes alone.
    if (w == nullptr || w->top == nullptr || w->accessible_note == note) {
        return;
    }
    // Stored before the observer is told, so a call to accessible_note from note_changed already
    // gives the new text.
    w->accessible_note = note;
    if (WindowObserver* o = detail::observer()) {
        o->note_changed(wnd);
    }
}

std::string accessible_note(HWND wnd) {
    Window const* w = find(wnd);
    return w != nullptr ? w->accessible_note : std::string{};
}

bool is_busy(HWND top) {
    Window const* w = find(top);
    // The window must be found first, since busy is null when no handler holds the thread and a
    // null handle would otherwise compare equal.
    return w != nullptr && detail::state().busy == w->handle;
}

std::vector<std::string> menu_labels(HMENU menu) {
    std::vector<std::string> labels;
    if (detail::Menu const* m = detail::find_menu(menu)) {
        for (detail::MenuItem const& item : m->items) {
            // Each item adds one label, separators included, so a label's index is also its item's
            // index in the menu.
            labels.push_back(detail::plain_label(item));
        }
    }
    return labels;
}

void queue_input(HWND wnd, Event event) {
    Window* w = find(wnd);
    if (w == nullptr) {
        return;
    }
    // Replaces whatever surface the caller put in the event; a control's handle leads to its
    // top-level window's surface.
    event.surface = detail::top_level_of(*w)->top->surface;
    backend().queue_input(std::move(event));
}

void queue_popup_input(Event event) {
    // Without an open popup the event is dropped, not kept for the next one.
    if (detail::state().popup == kNoSurface) {
        return;
    }
    event.surface = detail::state().popup;
    backend().queue_input(std::move(event));
}

}  // namespace platform::user
