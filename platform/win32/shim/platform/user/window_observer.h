// On Windows: the names that assistive technology reads, given through the system's annotation
// service, and the framework's walk from a window up to its top-level window.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace platform::user {

// A name for assistive technology other than the window's text (a box of a grid, say).
void set_accessible_name(HWND wnd, std::string_view name);
// What assistive technology reads out about the window beyond its name (how to use it, say).
void set_accessible_description(HWND wnd, std::string_view description);

// The parent of a child window; null for a top-level window (whatever its owner).
inline HWND parent_window(HWND wnd) {
    return (GetWindowLongPtrA(wnd, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(wnd) : nullptr;
}

}  // namespace platform::user
