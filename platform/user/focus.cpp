/*
 * Keeps the focused and the active window in the shared state and sends the messages that announce
 * a change. Activating a window first deactivates the previous one, which drops the focus if it
 * lies inside that window; SetFocus moves the focus without activating anything. Handlers run
 * inside these calls and may move focus or destroy windows, so conditions are checked again after
 * a send.
 */
#include "platform/user/focus.h"

namespace platform::user::detail {

void change_focus(HWND wnd) {
    State& s = state();
    HWND const old = s.focus;
    if (old == wnd) {
        return;
    }
    // Stored before any message goes out, so a handler that calls GetFocus already sees the new
    // window.
    s.focus = wnd;
    if (WindowObserver* o = observer()) {
        o->focus_changed(old, wnd);
    }
    if (old != nullptr) {
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(wnd), 0);
    }
    // The old window's handler may have moved the focus again: only a window still holding it
    // is told that it has it.
    if (wnd != nullptr && s.focus == wnd) {
        SendMessageA(wnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
}

void deactivate_window(HWND top) {
    State& s = state();
    if (s.active != top) {
        return;
    }
    if (WindowObserver* o = observer()) {
        o->activated(top, false);
    }
    SendMessageA(top, WM_ACTIVATE, WA_INACTIVE, 0);
    if (s.focus != nullptr && is_descendant_or_self(top, s.focus)) {
        change_focus(nullptr);
    }
    // A handler run above may have activated another window, which must then stay active.
    if (s.active == top) {
        s.active = nullptr;
    }
}

void activate_window(HWND top, bool raise) {
    State& s = state();
    Window* w = find(top);
    if (w == nullptr || s.active == top) {
        return;
    }
    if (s.active != nullptr) {
        deactivate_window(s.active);
    }
    s.active = top;
    if (WindowObserver* o = observer()) {
        o->activated(top, true);
    }
    SendMessageA(top, WM_ACTIVATE, WA_ACTIVE, 0);
    // The WM_ACTIVATE handler may have destroyed the window, so the earlier pointer is looked up
    // afresh.
    w = find(top);
    if (raise && w != nullptr && w->top->shown) {
        backend().activate(w->top->surface);
    }
}

}  // namespace platform::user::detail

using namespace platform::user::detail;

HWND SetFocus(HWND wnd) {
    HWND const old = state().focus;
    if (wnd != nullptr && find(wnd) == nullptr) {
        return nullptr;
    }
    change_focus(wnd);
    return old;
}

HWND GetFocus() {
    return state().focus;
}

HWND GetActiveWindow() {
    return state().active;
}
