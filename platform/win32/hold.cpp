// A handler that holds the thread (the replay's pauses, the live display's repaints) still lets
// the system see the thread answer: it waits on the queue, looks at it for a close request, and
// dispatches nothing, so input waits in order for the loop. A close request ends the program
// there and then, with status 0 as after a normal close: an exception cannot carry it out of the
// handler, as the system's frames (the window procedure that called the handler) lie between.
// The process's end takes its windows and what the handler's callers hold on the stack with it;
// destroying the windows first would only wait on the window manager (Wine waits up to 2 s for
// a hidden window's withdrawal where no window manager answers).
#include <cstdlib>

#include "platform/user/user.h"
#include "platform/win32/close_request.h"

namespace platform::win32 {

namespace {

// How often the live display's repaints look for a close request: the request ends the program
// well within 200 ms, and each repaint's cost stays a reading of the tick count.
constexpr DWORD kCloseCheckIntervalMs = 10;

}  // namespace

void hold(DWORD milliseconds) {
    ULONGLONG const deadline = GetTickCount64() + milliseconds;
    for (;;) {
        if (close_requested()) {
            std::exit(0);
        }
        ULONGLONG const now = GetTickCount64();
        if (now >= deadline) {
            return;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now),
                                  QS_ALLINPUT);
    }
}

void end_if_closed_during_hold() {
    static DWORD last_check = GetTickCount();
    DWORD const now = GetTickCount();
    if (now - last_check < kCloseCheckIntervalMs) {
        return;
    }
    last_check = now;
    if (close_requested()) {
        std::exit(0);
    }
}

}  // namespace platform::win32
