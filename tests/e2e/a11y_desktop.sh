# The program on the desktop E2E_DRIVER names (x11 or wayland, see driver.sh) with the private
# session and accessibility buses of a11y_lib.sh, for tests that drive it beside an accessibility
# client. On Wayland the buses and the client run as the program's user (sway's, see wayland.sh).
source "$(dirname "${BASH_SOURCE[0]}")/driver.sh"
source "$(dirname "${BASH_SOURCE[0]}")/a11y_lib.sh"

A11Y_LOGS=$E2E_WORK_DIR  # where the client may write its logs

# Starts the desktop, the buses and the program, and waits for the board window. Under the
# sanitizers the bridge's own leaks are recognised by their full stacks (see lsan.supp).
a11y_desktop_start() {
    [ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
    if [ "$E2E_DRIVER" = wayland ]; then
        wl_start_sway
        A11Y_AS=("${WL_AS[@]}")
        A11Y_LOGS=$WL_DIR/home
        # The test's folders may be closed to that user: the client and the bus's configuration
        # go beside the program, in sway's folder.
        A11Y_FILES=$WL_DIR
        install -m 644 "$A11Y_CLIENT" "$WL_DIR/a11y_client.py"
        A11Y_CLIENT=$WL_DIR/a11y_client.py
        a11y_start_session_bus
        a11y_start_launcher
        wl_start_program DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS"
    else
        e2e_start_xvfb
        a11y_start_session_bus
        a11y_start_launcher
        e2e_start "$E2E_PROGRAM"
    fi
    SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
}

# Presses Shift (which does nothing in the program) until the keystroke listener logging to LOG
# has answered it: the bridge has heard of the listener.
a11y_desktop_reach_listener() {
    local i
    for ((i = 0; i < E2E_TIMEOUT * 5; i++)); do
        e2e_key Shift_L
        sleep 0.2
        grep -q '^answered' "$1" && return 0
    done
    e2e_fail "the keystroke listener never heard a key"
}

# Presses KEY N times, MS milliseconds apart.
a11y_desktop_burst() {
    local key=$1 n=$2 ms=$3 keys=() i
    for ((i = 0; i < n; i++)); do keys+=("$key"); done
    if [ "$E2E_DRIVER" = wayland ]; then
        wtype -d "$ms" $(printf -- '-k %s ' "${keys[@]}")
    else
        xdotool key --delay "$ms" "${keys[@]}"
    fi
}
