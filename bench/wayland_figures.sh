#!/usr/bin/env bash
# The program's wake-ups on a Wayland compositor (sway, headless, started as the end-to-end tests
# start it), counted as the process's voluntary context switches (/proc/PID/status): per move
# during a replay and per caret blink while idle with the caret in a box, no input sent meanwhile;
# the counterpart of bench/desktop_figures.sh on X11. Then the same count for the floor: the bare
# client committing one box update every 600 ms, serving the compositor in between.
# Usage: bench/wayland_figures.sh [BUILD_DIR]   (build it first: cmake --build build)
E2E_DRIVER=wayland
source "$(dirname "$0")/lib.sh" "${1:-build}"
E2E_TIMEOUT=60

switches() { awk '/^voluntary_ctxt_switches:/ { print $2 }' "/proc/$1/status"; }

# Wake-ups of PID over SECONDS, divided by PERIOD (seconds) per unit, printed with the LABEL.
per_period() {
    local before after pid=$1
    shift
    before=$(switches "$pid")
    sleep "$1"
    after=$(switches "$pid")
    awk -v n=$((after - before)) -v s="$1" -v p="$2" -v label="$3" 'BEGIN {
        printf "%s: %.2f wake-ups (%d in %.0f s)\n", label, n / (s / p), n, s }'
}

wl_start_sway
wl_start_program WAYLAND_DISPLAY="$WL_COMPOSITOR"
SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE

sautelon_click_box 19  # the caret in box 19
sautelon_wait_box 19
sleep 1
per_period "$E2E_PROGRAM_PID" 5.3 0.53 "idle, caret shown: per blink (530 ms; budget 1)"

sautelon_click START
read -r x y _ _ <<<"$(sautelon_box_inside 19)"
e2e_expect_pixel "$SAUTELON_WINDOW" "$x" "$y" 003700
per_period "$E2E_PROGRAM_PID" 6 0.6 "replay: per move (budget 2: what the bare client below takes per update on sway)"
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0

"$build/tools/sautelon-tour" --trace 50 >"$E2E_WORK_DIR/trace.txt"
"$build/bench/wayland_bare_client" --paced 600 <"$E2E_WORK_DIR/trace.txt" &
bare=$!
E2E_PIDS+=($bare)
sleep 1
per_period "$bare" 6 0.6 "bare client: per update (the floor)"
