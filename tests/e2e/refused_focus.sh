# Under a window manager that prevents focus stealing (E2E_WINDOW_MANAGER: GNOME's mutter, in its
# X11 mode, or metacity, on the test's own Xvfb) the focus is the manager's to give. The program
# is launched (startup notification), then the user clicks another window before the board
# appears: the manager refuses the board the focus and marks it as asking for attention, the
# other window keeps the focus, and a key typed goes to that window, not to the board (where
# Escape would end the program).
source "$(dirname "$0")/sautelon.sh"

manager=${E2E_WINDOW_MANAGER:-mutter}
case "$manager" in
    mutter) command=(mutter --x11 --replace) ;;
    metacity) command=(metacity --replace) ;;
    *) e2e_fail "no window manager named $manager" ;;
esac
e2e_start_xvfb
e2e_start_bus
mkdir -m 700 -p "$E2E_WORK_DIR/run"
e2e_start_window_manager "$manager" env DBUS_SESSION_BUS_ADDRESS="$E2E_BUS" \
    XDG_RUNTIME_DIR="$E2E_WORK_DIR/run" "${command[@]}"

# The other window (xev, which logs the keys it gets), then one over it that takes the focus, so
# that the click on the other one is the user's turning to it.
xev -name other -geometry 300x200+600+400 >"$E2E_WORK_DIR/other.log" 2>&1 &
E2E_PIDS+=($!)
other=$(e2e_wait_window other)
xmessage -name first -geometry +100+100 first &
E2E_PIDS+=($!)
first=$(e2e_wait_window first)
focused() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
wait_focus() {
    local i
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        focused "$1" && return 0
        sleep 0.02
    done
    e2e_fail "window $1 does not get the focus ($2); $(xdotool getwindowfocus) has it"
}
wait_focus "$first" "the last window mapped"

startup_id=$("$E2E_PROBE" startup-new Sautelon)
e2e_click "$other" 50 50
wait_focus "$other" "clicked"
e2e_start env DESKTOP_STARTUP_ID="$startup_id" "$E2E_PROGRAM"
SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
    xprop -id "$SAUTELON_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_DEMANDS_ATTENTION && break
    sleep 0.02
done
xprop -id "$SAUTELON_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_DEMANDS_ATTENTION ||
    e2e_fail "$manager did not mark the board: $(xprop -id "$SAUTELON_WINDOW" _NET_WM_STATE)"
focused "$other" || e2e_fail "the board took the focus that $manager refused it"

e2e_key Escape
e2e_wait_line other.log 'keysym 0xff1b, Escape'
kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || e2e_fail "the Escape typed in the other window ended the board"
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0
