#!/usr/bin/env bash
# The live display from square 50 on X11 (a private Xvfb), against its floor in the same run: the
# bare Xlib + Cairo client (bench/x11_bare_client.cpp) repainting the same 245,029 boxes, and the
# program from the click on START to its end, with Escape typed right after the click (like any
# key it waits for the search to end). For each, the seconds and the bytes written to the X server
# per repaint: the process's write count (wchar of /proc/PID/io; neither writes anything else
# meanwhile) over the run, divided by the repaints. Runs interleaved; the medians and their ratio
# last. BENCH_PROGRAM names another build of the program (for a figure before a change),
# BENCH_SQUARE another start square (0: 5,223 repaints, mostly the cost of starting and ending).
# Usage: bench/x11_live_display.sh [BUILD_DIR] [RUNS]   (build it first: cmake --build build)
source "$(dirname "$0")/lib.sh" "${1:-build}"
runs=${2:-5}
export E2E_PROGRAM=${BENCH_PROGRAM:-$E2E_PROGRAM}
E2E_TIMEOUT=120

trace=$E2E_WORK_DIR/trace.txt
square=${BENCH_SQUARE:-50}
"$build/tools/sautelon-tour" --trace "$square" >"$trace"
repaints=$(grep -c -E '^(show|clear) ' "$trace")

# Waits without a process of its own: a read with a timeout on a pipe that never has data.
mkfifo "$E2E_WORK_DIR/never"
exec {never}<>"$E2E_WORK_DIR/never"
pause() { read -r -t "$1" -u "$never" || true; }

# Sets WCHAR from /proc/PID/io and fails once process PID has ended (gone, or a zombie).
WCHAR=0
read_wchar() {
    local key value state
    { read -r _ _ state _ <"/proc/$1/stat"; } 2>/dev/null || return 1
    { while read -r key value; do
        if [ "$key" = wchar: ]; then WCHAR=$value; fi
    done <"/proc/$1/io"; } 2>/dev/null || return 1
    [ "$state" != Z ]
}

floor_run() { "$build/bench/x11_bare_client" "$trace"; }

program_run() {
    local started ended before readings=0
    e2e_start "$E2E_PROGRAM"
    SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
    e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
    sautelon_click_box "$square"
    sautelon_wait_box "$square"
    sautelon_click LIVE
    read_wchar "$E2E_PROGRAM_PID"
    before=$WCHAR
    started=$(date +%s.%N)
    sautelon_click START
    e2e_key Escape
    while read_wchar "$E2E_PROGRAM_PID"; do
        readings=$((readings + 1))
        pause 0.002
    done
    ended=$(date +%s.%N)
    e2e_expect_exit 0
    # The count is read while the process lives: a run that ends before the first reading has
    # no figure.
    awk -v a="$started" -v b="$ended" -v bytes=$((WCHAR - before)) -v n="$repaints" \
        -v readings="$readings" 'BEGIN { per_repaint = readings > 0 ? sprintf("%.0f", bytes / n) : "unknown"
            printf "%.3f s, %s bytes a repaint\n", b - a, per_repaint }'
}

e2e_start_xvfb
echo "load: $(uptime)"
floor_results=() program_results=()
for ((run = 1; run <= runs; run++)); do
    floor_results+=("$(floor_run)")
    program_results+=("$(program_run)")
    echo "run $run: floor ${floor_results[-1]}; program ${program_results[-1]}"
done
floor_s=$(printf '%s\n' "${floor_results[@]}" | awk '{ print $1 }' | median)
floor_b=$(printf '%s\n' "${floor_results[@]}" | awk '{ print $3 }' | median)
program_s=$(printf '%s\n' "${program_results[@]}" | awk '{ print $1 }' | median)
program_b=$(printf '%s\n' "${program_results[@]}" | awk '{ print $3 }' | median)
echo "live display from square $square, X11, medians of $runs ($repaints repaints):"
echo "  floor   $floor_s s, $floor_b bytes a repaint"
echo "  program $program_s s, $program_b bytes a repaint (target 400)"
awk -v p="$program_s" -v f="$floor_s" 'BEGIN { printf "  ratio   %.2f x the floor (target 1.10)\n", p / f }'
