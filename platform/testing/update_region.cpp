/*
 * Clips the invalid rectangle recorded for a window to its client area, without validating or
 * painting anything.
 */
#include "platform/testing/update_region.h"

#include "platform/user/geometry.h"
#include "platform/user/rect_ops.h"
#include "platform/user/window.h"

namespace platform::testing {

RECT update_region(HWND wnd) {
    using namespace platform::user::detail;
    Window const* w = find(wnd);
    return w != nullptr ? intersect(w->invalid, client_rect(*w)) : RECT{};
}

}  // namespace platform::testing
