#!/usr/bin/env bash
# Start to first frame on X11, the program beside its floor (the bare Xlib + Cairo client of
# bench/x11_bare_client.cpp, which shows the same board) in the same run: bench_x11_start (on its
# own Xvfb) times 20 starts of each until a pixel inside the board's last box is white on the
# screen, so the frame is whole, each after an idle moment of 100 ms as a user's start is; RUNS
# rounds, interleaved; the medians and their ratio last.
# BENCH_PROGRAM names another build of the program (for a figure before a change).
# Usage: bench/x11_first_frame.sh [BUILD_DIR] [RUNS]   (build it first: cmake --build build)
source "$(dirname "$0")/lib.sh" "${1:-build}"
runs=${2:-3}
program=${BENCH_PROGRAM:-$E2E_PROGRAM}

# Milliseconds to the first frame of PROGRAM (the mean of 20 starts) and its resident memory.
first_frame() {
    # Both windows are centred on the 1024 x 768 screen: their top left corner at 332,216, the
    # last box's inside at 231,25 from there.
    BENCH_X11_PROGRAM=$1 BENCH_X11_PIXEL=FFFFFF BENCH_X11_AT=563,241 BENCH_X11_IDLE_MS=100 \
        "$build/bench/bench_x11_start" --benchmark_filter=StartToFirstFrame --benchmark_format=csv \
        2>/dev/null | awk -F, '/StartToFirstFrame/ { printf "%.1f ms, %.1f MiB\n", $3, $NF }'
}

echo "load: $(uptime)"
floor_results=() program_results=()
for ((run = 1; run <= runs; run++)); do
    floor_results+=("$(first_frame "$build/bench/x11_bare_client")")
    program_results+=("$(first_frame "$program")")
    echo "run $run: floor ${floor_results[-1]}; program ${program_results[-1]}"
done
floor_ms=$(printf '%s\n' "${floor_results[@]}" | awk '{ print $1 }' | median)
program_ms=$(printf '%s\n' "${program_results[@]}" | awk '{ print $1 }' | median)
echo "start to first frame, X11, medians of $runs rounds of 20 starts:"
echo "  floor   $floor_ms ms"
echo "  program $program_ms ms"
awk -v p="$program_ms" -v f="$floor_ms" 'BEGIN { printf "  ratio   %.2f x the floor (target 1.3)\n", p / f }'
