// Keyboard focus and window activation. Internal to platform/user.
#pragma once

#include "platform/user/window.h"

namespace platform::user::detail {

// Moves the focus (null: nowhere): WM_KILLFOCUS to the old window, WM_SETFOCUS to the new one.
// Nothing happens when `wnd` already has it.
void change_focus(HWND wnd);
// Makes `top` the active window: WM_ACTIVATE(WA_INACTIVE) to the one active before, which loses
// the focus, then WM_ACTIVATE(WA_ACTIVE) to `top`. With `raise`, the display is asked to give
// the surface its focus too.
void activate_window(HWND top, bool raise);
// The active window becomes inactive and loses the focus; no window is active afterwards.
void deactivate_window(HWND top);

}  // namespace platform::user::detail
