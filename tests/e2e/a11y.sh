# The program as a screen reader sees it. Without a bus, the program loads nothing of the
# accessibility side. With a session bus on which no accessibility bus answers, it loads the
# module, runs as without one and prints nothing. With the accessibility bus, a key typed at once
# is not lost, and the pyatspi client reads and drives the board and the About box (see
# a11y_client.py).
source "$(dirname "$0")/sautelon.sh"
source "$(dirname "$0")/a11y_lib.sh"

# The shared objects a process has loaded whose path holds WORD, one per line.
loaded() { awk -v word="$2" 'index($6, word) { print $6 }' "/proc/$1/maps" | sort -u; }

# Starts the program (with the command words given), waits for its board and for a click on a1
# to show (the module, loaded after the first frame, is loaded by then when it is to be), checks
# what it has loaded of the accessibility module (yes or no), then closes it: it ends silently.
run_board() {
    local module=$1
    shift
    e2e_start "$@" "$E2E_PROGRAM"
    SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
    e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
    sautelon_click_box 0
    sautelon_wait_box 0
    if [ "$module" = yes ]; then
        [ -n "$(loaded "$E2E_PROGRAM_PID" platform-a11y)" ] || e2e_fail "the module is not loaded"
    else
        e2e_expect_eq "$(loaded "$E2E_PROGRAM_PID" platform-a11y) $(loaded "$E2E_PROGRAM_PID" libatk)" \
            " " "accessibility libraries loaded without a bus"
    fi
    e2e_close "$SAUTELON_WINDOW"
    e2e_expect_exit 0
    e2e_expect_eq "$(cat "$E2E_WORK_DIR/program.out" "$E2E_WORK_DIR/program.err")" "" \
        "program output"
}

e2e_start_xvfb
run_board no env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS -u XDG_RUNTIME_DIR

a11y_start_session_bus
# Under the sanitizers the bridge's own leak when it gives up is recognised by its full stack.
run_board yes env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"

a11y_start_launcher
# A key typed as soon as the board has the keyboard focus, while the module is being loaded after
# the first frame, is handled as without a bus: Escape ends the program. The bridge may not have
# joined the bus by then and gives up: its leak is recognised by its full stack here too.
"$E2E_EARLY_KEY" Escape $((E2E_TIMEOUT * 1000)) >"$E2E_WORK_DIR/early_key.out" &
typist=$!
E2E_PIDS+=($typist)
e2e_start env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" "$E2E_PROGRAM"
wait "$typist" || e2e_fail "the board window never had the keyboard focus"
e2e_expect_exit 0
e2e_expect_eq "$(cat "$E2E_WORK_DIR/program.out" "$E2E_WORK_DIR/program.err")" "" "program output"

e2e_start "$E2E_PROGRAM"
SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
E2E_TIMEOUT=20 a11y_client check "$SAUTELON_WINDOW"
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0
e2e_expect_eq "$(cat "$E2E_WORK_DIR/program.out" "$E2E_WORK_DIR/program.err")" "" "program output"
