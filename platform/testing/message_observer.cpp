/*
 * Takes the calls of SendMessageA that the linker redirects and passes each on to the real
 * function, telling the registered observer before and after. The observer is a single pointer
 * shared by all windows and is not owned here.
 */
#include "platform/testing/message_observer.h"

#include "platform/testing/wrapped_functions.h"
#include "platform/user/user.h"

namespace platform::testing {
namespace {

MessageObserver* observer = nullptr;

}  // namespace

void observe_messages(MessageObserver* next) {
    observer = next;
}

// The linker's names, as in fault_injection.cpp.
LRESULT real_send_message(HWND wnd, UINT message, WPARAM wParam,
                          LPARAM lParam) __asm__("__real_" PLATFORM_MANGLED_SEND_MESSAGE);
LRESULT wrapped_send_message(HWND wnd, UINT message, WPARAM wParam,
                             LPARAM lParam) __asm__("__wrap_" PLATFORM_MANGLED_SEND_MESSAGE);
LRESULT wrapped_send_message(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Read once, so that sent and returned reach the same observer even if the procedure registers
    // another one or none meanwhile. An observer must therefore outlive the sends it has seen
    // begin.
    MessageObserver* const told = observer;
    if (told == nullptr) {
        return real_send_message(wnd, message, wParam, lParam);
    }
    told->sent(wnd, message, wParam, lParam);
    LRESULT const result = real_send_message(wnd, message, wParam, lParam);
    told->returned(wnd, message);
    return result;
}

}  // namespace platform::testing
