// The modal loop: invalid windows are painted, then input from the display becomes messages.
// Internal to platform/user.
#pragma once

#include "platform/user/window.h"

namespace platform::user::detail {

// Marks, for its lifetime, whether a handler holds the thread (a loop dispatching) or a loop
// waits for input (a modal loop, a menu's tracking); the mark before it comes back however the
// scope ends. A close request of the desktop ends the program during a hold only.
class HoldScope {
public:
    explicit HoldScope(bool holding) : outer_(state().holding) { state().holding = holding; }
    HoldScope(HoldScope const&) = delete;
    HoldScope& operator=(HoldScope const&) = delete;
    ~HoldScope() { state().holding = outer_; }

private:
    bool outer_;
};

// Every wait of the layer for the display's next event (Backend::next_event); the first one runs
// the action left by after_first_frame before it waits.
bool next_input(Event& event, Milliseconds wait);
// Runs until the dialog has ended or is gone.
void run_modal_loop(HWND dialog);
// Turns one event of the display into the messages it stands for and sends them.
void dispatch_event(Event const& event);

}  // namespace platform::user::detail
