// What a window has still to repaint, for tests that tell a whole repaint from a partial one.
// The program never asks, so the layer offers no such call itself.
#pragma once

#include "platform/types.h"

namespace platform::testing {

// The part of the window's client area that is invalid (empty for an unknown handle).
RECT update_region(HWND wnd);

}  // namespace platform::testing
