/*
 * Centres the window first and then clamps each axis separately.
 */
#include "platform/backend/x11/placement.h"

#include <algorithm>

namespace platform::x11 {
namespace {

LONG on_screen(LONG position, LONG size, LONG screen) {
    // The max comes last so that 0 wins for an oversized window: 1200 wide on 1000 gives min(-100,
    // -200) = -200, then 0.
    return std::max<LONG>(0, std::min(position, screen - size));
}

}  // namespace

POINT place_window(SIZE size, RECT const& owner, SIZE screen) {
    bool const has_owner = owner.right > owner.left && owner.bottom > owner.top;
    RECT const around = has_owner ? owner : RECT{0, 0, screen.cx, screen.cy};
    LONG const x = around.left + (around.right - around.left - size.cx) / 2;
    LONG const y = around.top + (around.bottom - around.top - size.cy) / 2;
    return {on_screen(x, size.cx, screen.cx), on_screen(y, size.cy, screen.cy)};
}

}  // namespace platform::x11
