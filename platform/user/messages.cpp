// Sending messages, and the life of a window handle.
#include "platform/user/window.h"

using platform::user::detail::find;

LRESULT SendMessageA(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    platform::user::detail::Window* w = find(wnd);
    if (w == nullptr || w->proc == nullptr) {
        return 0;
    }
    // The procedure may destroy the window: nothing of it is touched afterwards.
    return w->proc(wnd, message, wParam, lParam);
}

BOOL IsWindow(HWND wnd) {
    return find(wnd) != nullptr ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND wnd) {
    if (find(wnd) == nullptr) {
        return FALSE;
    }
    platform::user::detail::destroy_window(wnd);
    return TRUE;
}
