// On Windows: the names that assistive technology reads, given through the system's annotation
// service, what it is told beside the controls, and the framework's walk from a window up to its
// top-level window.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace platform::user {

// A name for assistive technology other than the window's text (a box of a grid, say).
void set_accessible_name(HWND wnd, std::string_view name);
// What assistive technology reads out about the window beyond its name (how to use it, say).
void set_accessible_description(HWND wnd, std::string_view description);
// Tells assistive technology's user something now, without moving the focus; `wnd` is the window
// or any of its controls.
void announce(HWND wnd, std::string_view text);
// A read-only text that assistive technology offers beside the window's controls, never drawn;
// empty: none.
void set_accessible_note(HWND wnd, std::string_view note);

// The parent of a child window; null for a top-level window (whatever its owner).
inline HWND parent_window(HWND wnd) {
    return (GetWindowLongPtrA(wnd, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(wnd) : nullptr;
}

}  // namespace platform::user
