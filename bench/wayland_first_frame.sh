#!/usr/bin/env bash
# Start to first frame on a Wayland compositor (sway, headless, started once as the end-to-end
# tests start it), the program beside its floor (bench/wayland_bare_client.cpp --first-frame, a
# bare wl_shm + xdg-shell client that draws the same board with Cairo) in the same run:
# bench_wayland_start times 20 starts of each until the compositor receives a commit whose buffer
# is white inside the board's last box, so the frame is whole; RUNS rounds, interleaved; the
# medians and their ratio last. Both run with the environment that the tests give the program.
# BENCH_PROGRAM names another build of the program; BENCH_BEFORE names one more (the program
# before a change), timed in the same rounds and compared with the floor and with the program.
# Usage: bench/wayland_first_frame.sh [BUILD_DIR] [RUNS]   (build it first: cmake --build build)
E2E_DRIVER=wayland source "$(dirname "$0")/lib.sh" "${1:-build}"
runs=${2:-5}
program=${BENCH_PROGRAM:-$E2E_PROGRAM}

# Milliseconds to the first frame of the program given (the mean of 20 starts), with the argument
# given if any, and its resident memory.
first_frame() {
    env -i PATH=/usr/bin:/bin HOME="$WL_DIR/home" LC_ALL=C.UTF-8 XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
        WAYLAND_DISPLAY="$WAYLAND_DISPLAY" BENCH_WAYLAND_PROGRAM="$1" BENCH_WAYLAND_ARGS="${2:-}" \
        BENCH_WAYLAND_PIXEL=FFFFFF BENCH_WAYLAND_AT=231,25 \
        "${WL_AS[@]}" "$WL_DIR/bench_wayland_start" --benchmark_format=csv 2>/dev/null |
        awk -F, '/StartToFirstFrame/ { printf "%.1f ms, %.1f MiB\n", $3, $NF }'
}

wl_start_sway
# Copies that the compositor's user can run.
install -m 755 "$build/bench/bench_wayland_start" "$build/bench/wayland_bare_client" "$WL_DIR/"
install -m 755 "$program" "$WL_DIR/sautelon"
[ -z "${BENCH_BEFORE:-}" ] || install -m 755 "$BENCH_BEFORE" "$WL_DIR/sautelon-before"

echo "load: $(uptime)"
floor_results=() program_results=() before_results=()
for ((run = 1; run <= runs; run++)); do
    floor_results+=("$(first_frame "$WL_DIR/wayland_bare_client" --first-frame)")
    program_results+=("$(first_frame "$WL_DIR/sautelon")")
    line="run $run: floor ${floor_results[-1]}; program ${program_results[-1]}"
    if [ -n "${BENCH_BEFORE:-}" ]; then
        before_results+=("$(first_frame "$WL_DIR/sautelon-before")")
        line+="; before ${before_results[-1]}"
    fi
    echo "$line"
done
medians() { printf '%s\n' "$@" | awk '{ print $1 }' | median; }
floor_ms=$(medians "${floor_results[@]}")
program_ms=$(medians "${program_results[@]}")
echo "start to first frame, Wayland (sway), medians of $runs rounds of 20 starts:"
echo "  floor   $floor_ms ms"
echo "  program $program_ms ms"
awk -v p="$program_ms" -v f="$floor_ms" 'BEGIN { printf "  ratio   %.2f x the floor (target 1.3)\n", p / f }'
if [ -n "${BENCH_BEFORE:-}" ]; then
    before_ms=$(medians "${before_results[@]}")
    echo "  before  $before_ms ms"
    awk -v b="$before_ms" -v f="$floor_ms" -v p="$program_ms" 'BEGIN {
        printf "  ratio   %.2f x the floor before; the program now takes %.2f x its time before\n", b / f, p / b }'
fi
