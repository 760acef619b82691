# The accessibility bus goes away while a screen reader's keystroke listener is registered: the
# keys typed after are no longer offered to the bridge, whose connection is gone; the program
# goes on handling them and ends with status 0 when closed. Under X11 or Wayland (E2E_DRIVER).
source "$(dirname "$0")/driver.sh"
source "$(dirname "$0")/a11y_lib.sh"

keys_log=$E2E_WORK_DIR/keys.log
if [ "$E2E_DRIVER" = wayland ]; then
    wl_start_sway
    keys_log=$WL_DIR/home/keys.log  # where the program's user may write
    A11Y_AS=("${WL_AS[@]}")
    a11y_start_session_bus
    a11y_start_launcher
    wl_start_program DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS"
    SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
else
    e2e_start_xvfb
    a11y_start_session_bus
    a11y_start_launcher
    e2e_start "$E2E_PROGRAM"
    SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
fi
a11y_start_key_listener "$keys_log"
# The listener hears a key through the bridge once the bridge has heard of it: Shift, which does
# nothing in the program, is pressed until it does.
for ((i = 0; i < E2E_TIMEOUT * 5; i++)); do
    e2e_key Shift_L
    sleep 0.2
    grep -q '^answered' "$keys_log" && break
done
a11y_wait_heard "$keys_log" 1
a11y_stop_bus
# Typed after the bus went: the program handles them (a5, then a6, is chosen and shows "1").
e2e_key Tab Tab Tab Down
sautelon_wait_box 32
e2e_key Up
sautelon_wait_box 40
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0
e2e_expect_eq "$(cat "$E2E_WORK_DIR/program.out" "$E2E_WORK_DIR/program.err")" "" "program output"
