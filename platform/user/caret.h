// The text caret: one for the whole layer, in the edit that has the focus. It blinks at the
// display's rate (shown, then hidden, each for caret_blink_time) on the layer's timers, only while
// its edit is visible: a hidden or absent caret sets no timer, so an idle program is not woken.
// Internal to platform/user.
#pragma once

#include "platform/user/window.h"

namespace platform::user::detail {

// The edit got the focus, or its caret moved or its text changed: the caret is shown at once and
// blinks from now.
void restart_caret(HWND edit);
// The edit lost the focus.
void stop_caret(HWND edit);
// The display's blink changed: a caret that had stopped blinking (the blink turned off) blinks
// again at the new rate from now; one that blinks takes the new rate up at its next blink.
void caret_blink_changed();
// Whether the edit's paint draws the caret now.
bool caret_shown(HWND edit);

}  // namespace platform::user::detail
