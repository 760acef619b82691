// The colours a control paints with, asked of its parent at every paint, except when the layer
// paints it again for its own reasons: it then takes those of its last paint. Internal.
#pragma once

#include "platform/user/window.h"

namespace platform::user::detail {

// The classic colouring for a WM_CTLCOLOR* message: sets the context's text and background
// colours and gives the stock brush that fills the control.
HBRUSH default_colours(HDC dc, UINT message);
// Sends `message` (WM_CTLCOLOREDIT, WM_CTLCOLORBTN, ...) to the control's parent; a parent that
// gives no brush gets the default colouring.
HBRUSH ask_colours(HWND control, HDC dc, UINT message);
// The colours of `wnd` asked of `asked` (its parent; a dialog asks itself for WM_CTLCOLORDLG), and
// kept with it; or, for a window painted again as it was shown, those kept at its last paint.
HBRUSH colours_from(HWND asked, HWND wnd, HDC dc, UINT message);
// WM_COMMAND with the notification code from the control to its parent.
void notify_parent(HWND control, WORD code);

}  // namespace platform::user::detail
