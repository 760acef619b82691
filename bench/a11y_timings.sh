#!/usr/bin/env bash
# The live display from square 50 under a private Xvfb, timed as bench/program_timings.sh times it
# (sautelon_time_start: from the click on START to the program's end), three ways: with no
# session bus (no assistive technology), with the accessibility bus running and nobody listening,
# and with a pyatspi listener subscribed to text-changed events. Prints the median of RUNS runs of
# each (default 3), the ratios and the events the listener received; then the start to the first
# frame (bench_x11_start) without a bus and with the accessibility bus, and their ratio.
# Usage: bench/a11y_timings.sh [BUILD_DIR] [RUNS]     (build it first: cmake --build build)
source "$(dirname "$0")/lib.sh" "${1:-build}"
runs=${2:-3}
source tests/e2e/a11y_lib.sh
E2E_TIMEOUT=120

events=()

e2e_start_xvfb
a11y_start_session_bus
a11y_start_launcher

declare -A seconds
for ((run = 0; run < runs; run++)); do
    seconds[none]+="$(sautelon_time_start 50 live env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS) "
    seconds[bus]+="$(sautelon_time_start 50 live) "
    events_file="$E2E_WORK_DIR/events-$run"
    "$A11Y_PYTHON" "$A11Y_CLIENT" listen "$events_file" &
    listener=$!
    E2E_PIDS+=($listener)
    for ((i = 0; i < 500; i++)); do
        [ -e "$events_file.ready" ] && break
        sleep 0.02
    done
    seconds[listener]+="$(sautelon_time_start 50 live) "
    sleep 0.3  # the last coalesced texts arrive 50 ms after the search
    kill "$listener"
    wait "$listener" || true
    events+=("$(cat "$events_file")")
done

none=$(tr ' ' '\n' <<<"${seconds[none]}" | grep . | median)
bus=$(tr ' ' '\n' <<<"${seconds[bus]}" | grep . | median)
listener=$(tr ' ' '\n' <<<"${seconds[listener]}" | grep . | median)
echo "live display from square 50, median of $runs runs (START to the program's end):"
echo "  no assistive technology:              $none s   (runs: ${seconds[none]})"
echo "  accessibility bus, nobody listening:  $bus s   (runs: ${seconds[bus]})"
echo "  a listener on text-changed events:    $listener s   (runs: ${seconds[listener]})"
awk -v a="$listener" -v b="$none" -v c="$bus" \
    'BEGIN { printf "  with a listener / without: %.2f (no bus), %.2f (bus) (budget 1.30)\n", a / b, a / c }'
echo "  text events the listener received, per run: ${events[*]}"

# Start to first frame: the board's face at the window's corner, the window centred on the screen;
# the mean of 20 starts, in milliseconds. The runs with and without a bus alternate, so that a
# change of the machine's load meanwhile falls on both alike.
first_frame() {
    env "$@" BENCH_X11_PROGRAM="$E2E_PROGRAM" BENCH_X11_PIXEL=$SAUTELON_FACE BENCH_X11_AT=335,219 \
        "$build/bench/bench_x11_start" --benchmark_filter=StartToFirstFrame 2>/dev/null |
        awk '/StartToFirstFrame/ { print $2 }'
}
declare -A frames
for ((run = 0; run < runs; run++)); do
    frames[none]+="$(first_frame -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS -u XDG_RUNTIME_DIR) "
    frames[bus]+="$(first_frame) "
done
frame_none=$(tr ' ' '\n' <<<"${frames[none]}" | grep . | median)
frame_bus=$(tr ' ' '\n' <<<"${frames[bus]}" | grep . | median)
echo "start to first frame, median of $runs runs of 20 starts each:"
echo "  no assistive technology:              $frame_none ms   (runs: ${frames[none]})"
echo "  accessibility bus:                    $frame_bus ms   (runs: ${frames[bus]})"
awk -v a="$frame_bus" -v b="$frame_none" \
    'BEGIN { printf "  with the bus / without: %.2f (budget 1.05)\n", a / b }'
