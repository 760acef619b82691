// Sending and posting messages.
#include "platform/user/window.h"

using platform::user::detail::find;
using platform::user::detail::state;

LRESULT SendMessageA(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    platform::user::detail::Window* w = find(wnd);
    if (w == nullptr || w->proc == nullptr) {
        return 0;
    }
    // The procedure may destroy the window: nothing of it is touched afterwards.
    return w->proc(wnd, message, wParam, lParam);
}

BOOL PostMessageA(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (find(wnd) == nullptr) {
        return FALSE;
    }
    state().posted.push_back({wnd, message, wParam, lParam});
    return TRUE;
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

namespace platform::user {

void set_window_data(HWND wnd, LPARAM data) {
    if (detail::Window* w = find(wnd)) {
        w->data = data;
    }
}

LPARAM window_data(HWND wnd) {
    detail::Window* w = find(wnd);
    return w != nullptr ? w->data : 0;
}

}  // namespace platform::user
