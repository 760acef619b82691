#!/usr/bin/env bash
# Whole-program timings on a Wayland compositor (sway, headless, started here as the end-to-end
# tests start it): the live display from square 50 (245,029 box updates, one commit each) from the
# click on START to the program's end, with the compositor's close request given right after the
# click; in the same run, a bare client of ours committing the same box updates; then the start to
# the first frame on the screen and the resident memory, on Wayland and on X11 (Xvfb).
# Usage: bench/wayland_timings.sh [BUILD_DIR] [RUNS]   (build it first: cmake --build build)
E2E_DRIVER=wayland source "$(dirname "$0")/lib.sh" "${1:-build}"
runs=${2:-3}
E2E_TIMEOUT=60

seconds_since() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }'; }

live_display() {
    local started
    wl_start_program
    SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
    e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
    sautelon_click_box 50
    sautelon_wait_box 50
    sautelon_click LIVE
    started=$(date +%s.%N)
    sautelon_click START
    e2e_close "$SAUTELON_WINDOW"
    e2e_expect_exit 0
    seconds_since "$started"
}

bare_client() {
    "$build/tools/sautelon-tour" --trace 50 >"$E2E_WORK_DIR/trace.txt"
    "$build/bench/wayland_bare_client" <"$E2E_WORK_DIR/trace.txt"
}

# Milliseconds from the program's start to the board's first frame on the screen, and its
# resident memory then (KiB).
first_frame() {
    local started ms
    started=$(date +%s.%N)
    "$@"
    SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
    e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
    ms=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%d", (b - a) * 1000 }')
    echo "$ms ms, $(e2e_rss_kib "$E2E_PROGRAM_PID") KiB resident"
    e2e_close "$SAUTELON_WINDOW"
    e2e_expect_exit 0
}

wl_start_sway
for ((run = 1; run <= runs; run++)); do
    echo "run $run: live display from square 50: program $(live_display) s (budget 3 s), bare client $(bare_client) s"
done
echo "Wayland start to first frame: $(first_frame wl_start_program)"
(
    unset WAYLAND_DISPLAY
    source tests/e2e/lib.sh  # the X11 helpers again
    e2e_start_xvfb
    echo "X11 start to first frame:     $(first_frame e2e_start "$E2E_PROGRAM")"
)
