// What the window services tell an observer about their windows (an accessibility layer keeps
// its objects in step with them), the questions such an observer may ask without sending any
// message, and the input it may queue on a user's behalf. With no observer set, each
// notification costs one test of a pointer.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/types.h"

namespace platform::user {

class WindowObserver {
public:
    WindowObserver() = default;
    WindowObserver(WindowObserver const&) = delete;
    WindowObserver& operator=(WindowObserver const&) = delete;
    virtual ~WindowObserver() = default;

    // The window exists, with its parent, kind, id, text, style and rectangle; a dialog is
    // reported before its controls, which follow in template order.
    virtual void created(HWND wnd) = 0;
    // The window is about to go (its children were reported first); it still answers questions.
    virtual void destroyed(HWND wnd) = 0;
    // A top-level window appeared on the display or left it.
    virtual void shown(HWND top, bool visible) = 0;
    virtual void text_changed(HWND wnd) = 0;
    // The keyboard focus moved; either side may be null.
    virtual void focus_changed(HWND lost, HWND gained) = 0;
    virtual void check_changed(HWND button) = 0;
    virtual void activated(HWND top, bool active) = 0;
    // A popup menu of `top` opened; entries are the menu's items, `boxes` their rectangles in the
    // popup's own coordinates (a separator's too).
    virtual void popup_opened(HWND top, HMENU menu, std::span<RECT const> boxes) = 0;
    virtual void popup_selected(int item) = 0;  // -1: none
    virtual void popup_closed() = 0;
    // An edit's caret or selection moved (a key, a click, an edit, select_text).
    virtual void caret_moved(HWND /*edit*/) {}
    // The program has something to tell the user of the top-level window now (see announce).
    virtual void announced(HWND /*top*/, std::string const& /*text*/) {}
    // A top-level window's note changed (see set_accessible_note).
    virtual void note_changed(HWND /*top*/) {}
    // A handler began or ended holding the thread while the window is active (see is_busy).
    virtual void busy_changed(HWND /*top*/, bool /*busy*/) {}
};

// One observer at a time; null removes it. The observer must outlive its registration.
void set_window_observer(WindowObserver* observer);

enum class WindowRole : unsigned char {
    dialog,
    edit,
    push_button,
    check_box,
    static_text,
    static_icon,
};

// Questions about a live window (a refused handle gives the neutral answer). None of them sends
// a message, so they may be asked while a handler holds the thread.
WindowRole window_role(HWND wnd);
std::vector<HWND> top_level_windows();      // in creation order
std::vector<HWND> child_windows(HWND wnd);  // in creation order
HWND parent_window(HWND wnd);               // null for a top-level window (whatever its owner)
std::string window_text(HWND wnd);
// The text as the user reads it on the screen: a button's or a static's without the '&' that
// marks a letter (unless the static shows its '&' as they stand).
std::string window_label(HWND wnd);
bool is_checked(HWND button);
bool is_read_only(HWND edit);
// A top-level window that blocks its owner while it lives (a modal dialog over its owner).
bool is_modal(HWND top);
std::size_t caret_of(HWND edit);  // a byte offset into its text
// The window's client area in its top-level window's client coordinates.
RECT window_box(HWND wnd);
// Where the client area of the window's top-level window (or of the open popup menu) lies on
// the screen, as the display knows it (see Backend::screen_origin).
POINT screen_origin(HWND wnd);
POINT popup_screen_origin();
// The box of an edit's characters [begin, end) (byte offsets on code point boundaries) as it
// shows them, in its top-level window's client coordinates; an empty range gives the caret's
// line, of no width.
RECT text_box(HWND edit, std::size_t begin, std::size_t end);
// The byte offset of the character of an edit that shows at x, y (top-level client
// coordinates), or none (npos) when no character is there.
std::size_t text_offset_at(HWND edit, POINT point);

// The popup menu being tracked, as popup_opened and popup_selected told it: whose window it is,
// the menu, its entries' boxes in the popup's coordinates, the entry selected (-1: none).
struct OpenPopupMenu {
    HWND top = nullptr;
    HMENU menu = nullptr;
    std::vector<RECT> boxes;
    int selected = -1;
};
std::optional<OpenPopupMenu> open_popup_menu();  // none when no menu is open

// Selects an edit's text from `anchor` to `caret` (byte offsets, each put on the code point
// boundary at or before it; equal: no selection, the caret there), leaving the focus where it
// is; it shows when the loop next paints.
void select_text(HWND edit, std::size_t anchor, std::size_t caret);
// An edit's selection [start, end) in bytes; start == end when there is none.
std::pair<std::size_t, std::size_t> selection_of(HWND edit);

// A name for assistive technology other than the window's text (a box of a grid, say).
void set_accessible_name(HWND wnd, std::string_view name);
std::string accessible_name(HWND wnd);  // empty when none was set
// What assistive technology reads out about the window beyond its name (how to use it, say).
void set_accessible_description(HWND wnd, std::string_view description);
std::string accessible_description(HWND wnd);  // empty when none was set

// Tells assistive technology's user something now, without moving the focus: a step of what the
// window shows as it happens, say. `wnd` is the window or any of its controls; a screen reader says
// the text as it comes, after what it is saying.
void announce(HWND wnd, std::string_view text);
// A read-only text that assistive technology offers beside the window's controls, never drawn (a
// summary of what the window shows, say); empty: none. `wnd` is a top-level window.
void set_accessible_note(HWND wnd, std::string_view note);
std::string accessible_note(HWND wnd);  // empty when there is none
// True while a handler of the window's program holds the thread past a pause or a repaint of its
// own (a replay, a long search shown as it runs): input waits until it returns.
bool is_busy(HWND top);

// The text of a menu's entries without their '&' marks and accelerators; empty for separators.
std::vector<std::string> menu_labels(HMENU menu);

// Input on a user's behalf for the window's top-level surface (the event's surface is set here;
// its coordinates are client coordinates of the top-level window), queued behind what the
// display has already delivered and handled exactly as the display's own.
void queue_input(HWND wnd, Event event);
// The same for the popup menu that is open (coordinates are the popup's); nothing when none is.
void queue_popup_input(Event event);

}  // namespace platform::user
