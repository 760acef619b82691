// The busy state of the active window: a handler that holds the thread with a pause of its own
// (Sleep), or with more than a few repaints of its own (a search shown as it runs), keeps the
// window busy until it returns to the loop; input meanwhile waits. Assistive technology is told
// both ways. Internal to platform/user.
#pragma once

#include "platform/user/window.h"

namespace platform::user::detail {

// A button's click repaints it once, a handler that rewrites the board a box at a time many
// times: the handler is busy from this repaint on.
inline constexpr int kBusyAfterRepaints = 16;

// The handler the loop dispatches to, for its lifetime: busy is measured from its start, and ends
// with it however it ends.
class BusyScope {
public:
    BusyScope();
    BusyScope(BusyScope const&) = delete;
    BusyScope& operator=(BusyScope const&) = delete;
    ~BusyScope();

private:
    HWND outer_busy_;
    int outer_repaints_;
};

// The handler pauses (Sleep).
void held_by_pause();
// The handler repaints (UpdateWindow): busy from its kBusyAfterRepaints-th repaint.
void held_by_repaint();

}  // namespace platform::user::detail
