#!/usr/bin/env bash
# The program's manners on a desktop, measured under a private Xvfb as a person would meet them:
# - close latency: from the close request, sent during a replay, to the end of the process, on
#   bare Xvfb (WM_DELETE_WINDOW) and under openbox (_NET_CLOSE_WINDOW, as a task bar sends it);
# - wake-ups: the process's voluntary context switches (/proc/PID/status) per second while idle
#   with no caret shown, and per move during a replay (no input is sent meanwhile, so every
#   wake-up beyond one per move is the program's own);
# - pings: the slowest answer to _NET_WM_PING while idle, during a replay and during the live
#   display from square 50.
# Usage: bench/desktop_figures.sh [BUILD_DIR] [RUNS]   (build it first: cmake --build build)
source "$(dirname "$0")/lib.sh" "${1:-build}"
runs=${2:-5}
E2E_TIMEOUT=60

switches() { awk '/^voluntary_ctxt_switches:/ { print $2 }' "/proc/$1/status"; }
now() { date +%s.%N; }
elapsed_ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) * 1000 }'; }

# Starts the program and waits for its first frame.
start_program() {
    e2e_start "$E2E_PROGRAM"
    SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
    e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
}

# Chooses square 19 and presses START (the focus then is on START: no caret), and waits for the
# first move to show.
start_replay() {
    sautelon_click_box 19
    sautelon_wait_box 19
    sautelon_click START
    local x y
    read -r x y _ _ <<<"$(sautelon_box_inside 19)"
    e2e_expect_pixel "$SAUTELON_WINDOW" "$x" "$y" 003700
}

# Milliseconds from the close request (sent with COMMAND: close or net-close) during a replay
# to the end of the process.
close_latency() {
    start_program
    start_replay
    sleep 1
    local sent
    sent=$(now)
    "$E2E_PROBE" "$1" "$SAUTELON_WINDOW"
    while kill -0 "$E2E_PROGRAM_PID" 2>/dev/null && [ -d "/proc/$E2E_PROGRAM_PID" ] &&
        ! grep -q '^State:.*Z' "/proc/$E2E_PROGRAM_PID/status" 2>/dev/null; do
        sleep 0.001
    done
    elapsed_ms "$sent" "$(now)"
    wait "$E2E_PROGRAM_PID" || e2e_fail "exit status $? after the close request"
}

report_close() {
    local values=() i
    for ((i = 0; i < runs; i++)); do values+=("$(close_latency "$1")"); done
    echo "close during a replay ($2): ${values[*]} ms (budget 200 ms)"
}

e2e_start_xvfb
report_close close "bare Xvfb, WM_DELETE_WINDOW"

start_program
sautelon_click RESET  # the focus on a button: no caret shown
sleep 1
before=$(switches "$E2E_PROGRAM_PID")
sleep 5
after=$(switches "$E2E_PROGRAM_PID")
echo "idle, no caret: $(awk -v n=$((after - before)) 'BEGIN { printf "%.1f", n / 5 }') wake-ups a second (budget 0)"
echo "pings while idle: $("$E2E_PROBE" pings "$SAUTELON_WINDOW" 20 50)"
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0

start_program
start_replay
started=$(now)
before=$(switches "$E2E_PROGRAM_PID")
sleep 6
after=$(switches "$E2E_PROGRAM_PID")
ended=$(now)
awk -v n=$((after - before)) -v a="$started" -v b="$ended" 'BEGIN {
    printf "replay: %.2f wake-ups a move (%d in %.1f s; budget 2 beyond the X events, none sent)\n",
        n / ((b - a) / 0.6), n, b - a }'
echo "pings during a replay: $("$E2E_PROBE" pings "$SAUTELON_WINDOW" 40 37)"
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0

start_program
sautelon_click_box 50
sautelon_wait_box 50
sautelon_click LIVE
sautelon_click START
echo "pings during the live display from square 50: $("$E2E_PROBE" pings "$SAUTELON_WINDOW" 40 23)"
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0

e2e_start_openbox
report_close net-close "openbox, _NET_CLOSE_WINDOW"
echo "load average meanwhile: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores (pings wait on the scheduler)"
