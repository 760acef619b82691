// Where a new top-level window goes on the screen.
#pragma once

#include "platform/types.h"

namespace platform::x11 {

// The top-left corner of a window of `size`: centred on `owner` (the owner's client area in
// screen coordinates; empty for a window without one) or else on the screen, then moved so that
// the window lies wholly on the screen. A window larger than the screen keeps its top-left
// corner on it, so its title and first controls stay reachable.
POINT place_window(SIZE size, RECT const& owner, SIZE screen);

}  // namespace platform::x11
