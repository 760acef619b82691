// The busy state of the active window: a handler that holds the thread past a pause of its own
// (Sleep), or past kBusyAfter of repaints (a search shown as it runs), keeps the window busy
// until it returns to the loop; input meanwhile waits. Assistive technology is told both ways.
// Internal to platform/user.
#pragma once

#include "platform/user/window.h"

namespace platform::user::detail {

inline constexpr Milliseconds kBusyAfter{100};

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
    Milliseconds outer_start_;
};

// The handler pauses (Sleep).
void held_by_pause();
// The handler repaints (UpdateWindow): busy once it has held the thread for kBusyAfter.
void held_by_repaint();

}  // namespace platform::user::detail
