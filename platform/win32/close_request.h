// Whether the queue holds a request to close one of the thread's windows. Internal to
// platform/win32.
#pragma once

namespace platform::win32 {

// WM_CLOSE, or WM_SYSCOMMAND SC_CLOSE, addressed to an enabled top-level window. It looks at
// those two messages only, and removes nothing from the queue; every message in it counts as
// seen afterwards, so that a wait for new input sleeps until more arrives.
bool close_requested();

}  // namespace platform::win32
