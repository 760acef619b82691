// The window objects behind HWND handles, the table that holds them and the layer's global
// state. Internal to platform/user.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/handle_table.h"
#include "platform/user/edit_buffer.h"
#include "platform/user/user.h"
#include "platform/user/window_observer.h"

namespace platform::user::detail {

// Handle tags of the window services (the graphics services use 8..11).
inline constexpr unsigned kWindowTag = 1;
inline constexpr unsigned kMenuTag = 2;

enum class WindowKind : std::uint8_t { dialog, edit, button, static_text };

struct Child {
    HWND handle = nullptr;
    int id = 0;
};

// What only a top-level window has: its backing store, its surface on the display and the state
// of a modal dialog.
struct TopLevel {
    cairo_surface_t* backing = nullptr;  // owned; the size of the full client area
    SurfaceId surface = kNoSurface;
    HWND owner = nullptr;
    bool shown = false;
    bool iconic = false;
    RECT dirty{};  // surface pixels changed since the last present
    HICON big_icon = nullptr;
    HICON small_icon = nullptr;
    HMENU system_menu = nullptr;  // made on first use
    HFONT own_font = nullptr;     // the dialog font the layer made for it, deleted with it
    PointerShape pointer = PointerShape::arrow;  // as last shown over the surface
    HWND saved_focus = nullptr;  // what had the focus when the dialog went inactive (or after init)
    bool ended = false;
    INT_PTR result = 0;
};

// The colours a window last painted with, as its WM_CTLCOLOR* answer gave them: the brush's colour
// and the context's text colour, background colour and background mode.
struct PaintedColours {
    COLORREF brush = 0;
    COLORREF text = 0;
    COLORREF background = 0;
    int background_mode = 0;
};

struct Window {
    HWND handle = nullptr;
    WindowKind kind = WindowKind::dialog;
    WNDPROC proc = nullptr;
    HWND parent = nullptr;
    std::vector<Child> children;  // in creation (template) order
    int id = 0;
    std::string text;  // edits keep theirs in `edit`
    DWORD style = 0;
    DWORD ex_style = 0;
    RECT rect{};  // in the parent's client coordinates; a top-level's is its client area
    HFONT font = nullptr;
    RECT invalid{};  // client coordinates; empty when nothing needs painting
    bool erase = false;
    // Painted again for a reason of the layer's own (a new scale, the caret's blink), nothing
    // else having invalidated it since: it shows what it showed, with its last colours.
    bool as_shown = false;
    std::optional<PaintedColours> painted;
    std::unique_ptr<TopLevel> top;
    // Control state.
    EditBuffer edit;
    bool checked = false;
    bool pressed = false;
    HICON icon = nullptr;
    std::string accessible_name;
    std::string accessible_description;
    std::string accessible_note;
};

struct State {
    Backend* backend = nullptr;
    HandleTable<Window, HWND> windows{kWindowTag};
    std::vector<HWND> top_levels;  // in creation order
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    std::vector<HWND> modal_stack;  // the dialogs whose loops run, innermost last
    void (*destroy_observer)(HWND) = nullptr;
    bool holding = false;   // a handler runs: the innermost modal loop is dispatching
    bool ending = false;    // the desktop closed a window during a hold: the program ends
    HWND busy = nullptr;    // the active window while its handler holds the thread (busy.h)
    int hold_repaints = 0;  // by the handler running (busy.h)
    WindowObserver* observer = nullptr;
    SurfaceId popup = kNoSurface;  // the popup menu being tracked, if any
    MessageFilter message_filter = nullptr;
};

State& state();

// The layer's answer to a close request that arrives while a handler holds the thread: taken
// (the program will end) unless a modal dialog blocks the window, or no handler runs.
bool take_close_during_hold(SurfaceId surface);
// Throws ClosedDuringHold once the desktop has closed a window during the hold.
void end_if_closed_during_hold();
// The window observer, or null; every notification goes through it.
inline WindowObserver* observer() {
    return state().observer;
}

inline Window* find(HWND wnd) {
    return state().windows.find(wnd);
}
Window* find_top_level_of_surface(SurfaceId surface);

// The top-level window that contains `wnd` (itself when it is one).
Window* top_level_of(Window& wnd);
bool is_descendant_or_self(HWND ancestor, HWND wnd);
bool is_enabled(Window const& wnd);
// Shown with all its ancestors, and not a child of a minimised window.
bool is_visible(Window& wnd);

// Creation and destruction; a new window is created with these.
struct WindowCreateParams {
    WindowKind kind = WindowKind::dialog;
    WNDPROC proc = nullptr;
    HWND parent = nullptr;
    int id = 0;
    std::string text;
    DWORD style = 0;
    DWORD ex_style = 0;
    RECT rect{};
};
HWND create_window(WindowCreateParams params);
// A backing store of that logical size at `scale` (the display's for new surfaces, or a
// surface's new one); the caller owns it.
cairo_surface_t* create_backing(int logical_width, int logical_height, double scale);
// Gives a top-level window its backing store and its surface on the display.
void attach_surface(Window const& wnd, HWND owner);
void destroy_window(HWND wnd);

// Minimises or restores a top-level window's client area; either way it is painted again.
void set_iconic(Window& top, bool iconic);
// Hands the window's big and small icons to the display.
void show_icons(Window const& top);

// WM_GETTEXT: copies the text into the caller's buffer of `size` chars, NUL-terminated, and gives
// the number of chars copied.
LRESULT copy_text(std::string const& text, WPARAM size, LPARAM buffer);
// Mouse message coordinates.
inline POINT point_of(LPARAM lParam) {
    return {static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
            static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

// The procedure of each control kind.
LRESULT edit_procedure(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
// An edit's characters [begin, end) as it shows them, in its client coordinates.
RECT edit_text_box(Window& w, std::size_t begin, std::size_t end);
// The byte offset of the character shown at x (client coordinates), npos beside the text.
std::size_t edit_offset_at(Window& w, LONG x);
// Selects [anchor, caret) of an edit (the caret alone when they are equal), as the user would.
void edit_select(Window& w, std::size_t anchor, std::size_t caret);
LRESULT button_procedure(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT static_procedure(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::user::detail
