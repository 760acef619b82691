// A handler that holds the thread (the replay's pauses, the live display's repaints) still lets
// the system see the thread answer: it waits on the queue, looks at it for a close request, and
// dispatches nothing, so input waits in order for the loop. A close request ends the program
// there and then, with status 0 as after a normal close: an exception cannot carry it out of the
// handler, as the system's frames (the window procedure that called the handler) lie between.
// The process's end takes its windows and what the handler's callers hold on the stack with it;
// destroying the windows first would only wait on the window manager (Wine waits up to 2 s for
// a hidden window's withdrawal where no window manager answers).
#include <chrono>
#include <cstdlib>

#include "platform/user/user.h"
#include "platform/win32/close_request.h"

// The multimedia timer's resolution, which needs <windows.h> first.
#include <timeapi.h>

namespace platform::win32 {

namespace {

// How often the live display's repaints look for a close request: the request ends the program
// well within 200 ms, and each repaint's cost stays a reading of the tick count.
constexpr DWORD kCloseCheckIntervalMs = 10;

}  // namespace

void hold(DWORD milliseconds) {
    using Clock = std::chrono::steady_clock;
    // The system's timer ticks every 15.6 ms unless a program asks for a finer one, which would
    // make each of the replay's 600 ms pauses last 609 ms; the finer timer is asked for while
    // the hold waits only.
    timeBeginPeriod(1);
    Clock::time_point const deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (close_requested()) {
            std::exit(0);
        }
        Clock::time_point const now = Clock::now();
        if (now >= deadline) {
            break;
        }
        auto const left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
    }
    timeEndPeriod(1);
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
