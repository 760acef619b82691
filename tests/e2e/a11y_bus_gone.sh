# The accessibility bus goes away while a screen reader's keystroke listener is registered: the
# keys typed after are no longer offered to the bridge, whose connection is gone; the program
# goes on handling them and ends with status 0 when closed. Under X11 or Wayland (E2E_DRIVER).
source "$(dirname "$0")/a11y_desktop.sh"

a11y_desktop_start
keys_log=$A11Y_LOGS/keys.log
a11y_start_key_listener "$keys_log"
a11y_desktop_reach_listener "$keys_log"
a11y_stop_bus
# Typed after the bus went: the program handles them (a5, then a6, is chosen and shows "1").
e2e_key Tab Tab Tab Down
sautelon_wait_box 32
e2e_key Up
sautelon_wait_box 40
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0
e2e_expect_eq "$(cat "$E2E_WORK_DIR/program.out" "$E2E_WORK_DIR/program.err")" "" "program output"
