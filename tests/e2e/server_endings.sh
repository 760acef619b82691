# The X server ends under the program, shut down (SIGTERM) or killed (SIGKILL), while the board
# is idle, during the live display (from square E2E_LIVE_SQUARE) or during the replay: the
# program ends with one line on standard error and status 1, never of a signal. The program is
# stopped while the server ends and let go once the server is gone, so that what it does next
# during the live display is most often a write to the closed connection (SIGPIPE for a program
# that does not ignore it), less often a read of its end; the live rows run three times for that.
source "$(dirname "$0")/sautelon.sh"

square=${E2E_LIVE_SQUARE:-50}

# Starts a server and the program, and puts the board in MODE: idle, live or replay.
start_in_mode() {
    e2e_start_xvfb
    server=${E2E_PIDS[-1]}
    e2e_start "$E2E_PROGRAM"
    SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
    e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
    [ "$1" = idle ] && return 0
    sautelon_click_box "$square"
    sautelon_wait_box "$square"
    [ "$1" = live ] && sautelon_click LIVE
    sautelon_click START
    # The search (or the replay's first moves) has begun before the server goes.
    sleep 0.3
}

# Ends the server with SIGNAL while the program is held, then lets the program go on.
end_server() {
    kill -STOP "$E2E_PROGRAM_PID"
    kill "-$1" "$server"
    wait "$server" 2>/dev/null || true
    kill -CONT "$E2E_PROGRAM_PID"
}

for signal in TERM KILL; do
    for mode in idle live live live replay; do
        e2e_log "SIG$signal, $mode"
        start_in_mode "$mode"
        end_server "$signal"
        e2e_expect_exit 1
        e2e_expect_eq "$(wc -l <"$E2E_WORK_DIR/program.err")" 1 \
            "lines on standard error after SIG$signal ($mode): $(cat "$E2E_WORK_DIR/program.err")"
        grep -qF "lost the connection to the X display $DISPLAY" "$E2E_WORK_DIR/program.err" ||
            e2e_fail "SIG$signal ($mode): $(cat "$E2E_WORK_DIR/program.err")"
    done
done
