// Where a window lies: its client area, its origin in its top-level window's backing store and
// the part of the store it may draw into.
#pragma once

#include "platform/user/window.h"

namespace platform::user::detail {

// A minimised top-level window's client area: an icon tile of 32 x 32 with a 2-pixel margin.
inline constexpr LONG kIconicClientSize = 36;

RECT client_rect(Window const& wnd);
POINT surface_origin(Window& wnd);
// The window's client area in surface pixels, clipped by its ancestors; empty when not visible.
RECT surface_clip(Window& wnd);
// The visible, enabled child of `parent` under the point (parent client coordinates), searched
// in depth; `parent` itself when no child takes it. Static controls let the point through.
Window& hit_test(Window& parent, POINT point);

}  // namespace platform::user::detail
