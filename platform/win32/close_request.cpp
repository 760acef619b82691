#include "platform/win32/close_request.h"

#include "platform/types.h"

namespace platform::win32 {

namespace {

bool closes_enabled_top_level(MSG const& message) {
    HWND const wnd = message.hwnd;
    return wnd != nullptr && GetAncestor(wnd, GA_ROOT) == wnd && IsWindowEnabled(wnd) != FALSE;
}

// The first message of that number in the queue, left where it is.
bool peek(UINT message, MSG& found) {
    return PeekMessageA(&found, nullptr, message, message, PM_NOREMOVE) != FALSE;
}

}  // namespace

bool close_requested() {
    GetQueueStatus(QS_ALLINPUT);
    MSG message{};
    if (peek(WM_CLOSE, message) && closes_enabled_top_level(message)) {
        return true;
    }
    return peek(WM_SYSCOMMAND, message) && (message.wParam & 0xFFF0) == SC_CLOSE &&
           closes_enabled_top_level(message);
}

}  // namespace platform::win32
