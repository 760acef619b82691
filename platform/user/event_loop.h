// The modal loop: invalid windows are painted, then input from the display becomes messages.
// Internal to platform/user.
#pragma once

#include "platform/user/window.h"

namespace platform::user::detail {

// Runs until the dialog has ended or is gone.
void run_modal_loop(HWND dialog);
// Turns one event of the display into the messages it stands for and sends them.
void dispatch_event(Event const& event);

}  // namespace platform::user::detail
