// The dialog manager: tab order, the keys a dialog takes before its focused control, and the
// dialog's default processing. Internal to platform/user.
#pragma once

#include "platform/user/window.h"

namespace platform::user::detail {

bool is_push_button(Window const& wnd);
bool is_check_box(Window const& wnd);
// The next (or previous) visible, enabled WS_TABSTOP control of the dialog after `from`, in
// template order and round; the first (last) one when `from` is not a control of the dialog.
HWND next_tab_stop(Window& dialog, HWND from, bool backward);
// Handles Tab, Shift+Tab, Enter, Escape, Space on a button, the arrows (through the focused
// control's group, unless it wants them) and F1 for the dialog; false when the key is not one of
// them and belongs to the focused control.
bool dialog_key(HWND dialog, UINT key, unsigned modifiers);

}  // namespace platform::user::detail
