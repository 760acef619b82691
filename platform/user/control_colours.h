// The colours a control paints with, asked of its parent at every paint. Internal.
#pragma once

#include "platform/user/window.h"

namespace platform::user::detail {

// The classic colouring for a WM_CTLCOLOR* message: sets the context's text and background
// colours and gives the stock brush that fills the control.
HBRUSH default_colours(HDC dc, UINT message);
// Sends `message` (WM_CTLCOLOREDIT, WM_CTLCOLORBTN, ...) to the control's parent; a parent that
// gives no brush gets the default colouring.
HBRUSH ask_colours(HWND control, HDC dc, UINT message);
// WM_COMMAND with the notification code from the control to its parent.
void notify_parent(HWND control, WORD code);

}  // namespace platform::user::detail
