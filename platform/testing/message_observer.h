// Every message sent to a window, shown to a test: before the window's procedure runs and after it
// has returned (also when it destroyed the window). Linked like the faults (see
// fault_injection.h): the layer itself carries no hook.
#pragma once

#include "platform/types.h"

namespace platform::testing {

class MessageObserver {
public:
    virtual void sent(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void returned(HWND wnd, UINT message) = 0;

protected:
    ~MessageObserver() = default;
};

// One observer, or none (null).
void observe_messages(MessageObserver* next);

}  // namespace platform::testing
