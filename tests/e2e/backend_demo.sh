# The X11 backend alone, through the demo program: first frame, a click painting a box, typed
# text, a ping, minimising and restoring as a window manager does, and the close request.
source "$(dirname "$0")/lib.sh"

readonly background=336699 red=FF0000
e2e_start_xvfb
e2e_start "$E2E_PROGRAM"
window=$(e2e_wait_window "X11 demo")

e2e_expect_pixel "$window" 180 168 $background
e2e_click "$window" 100 50
e2e_wait_output "press left 100,50"
e2e_expect_pixel "$window" 110 60 $red
e2e_expect_eq "$(e2e_pixel "$window" 99 60)" $background "pixel left of the box"
e2e_expect_eq "$(e2e_pixel "$window" 133 60)" $background "pixel right of the box"

e2e_key a
e2e_wait_output "text a"
e2e_ping "$window"

e2e_iconify "$window"
e2e_wait_output "minimised"
e2e_deiconify "$window"
e2e_wait_output "restored"
e2e_expect_pixel "$window" 110 60 $red  # shown again from the backing store

e2e_close "$window"
e2e_wait_output "close"
e2e_expect_exit 0
