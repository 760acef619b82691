#!/usr/bin/env bash
# Allocations on the way to the first frame on X11, the program beside its floor (the bare Xlib +
# Cairo client of bench/x11_bare_client.cpp): bench_x11_start starts each 20 times, preloaded with
# bench/allocation_counter.cpp, and ends it with SIGTERM once its first frame is on the screen;
# the counter then writes the calls of malloc and its kin made so far and the bytes they asked
# for. What a program does in the moment between its frame and the signal counts too: the
# program opens its input method then, so both run with an empty compose table (XCOMPOSEFILE),
# whose reading would otherwise add thousands of allocations after the frame. Medians of the 20
# starts; BENCH_BEFORE names another build of the program (for a figure before a change),
# counted alike.
# Usage: bench/x11_allocations.sh [BUILD_DIR]   (build it first: cmake --build build)
source "$(dirname "$0")/lib.sh" "${1:-build}"

# The median allocations and bytes of 20 starts of PROGRAM, as "N calls, B KiB".
allocations() {
    local counts=$E2E_WORK_DIR/counts-$2 wrapper=$E2E_WORK_DIR/counted-$2
    printf '#!/bin/sh\nXCOMPOSEFILE=/dev/null LD_PRELOAD=%s ALLOCATION_COUNTS=%s exec %s\n' \
        "$build/bench/liballocation_counter.so" "$counts" "$1" >"$wrapper"
    chmod +x "$wrapper"
    BENCH_X11_PROGRAM=$wrapper BENCH_X11_PIXEL=FFFFFF BENCH_X11_AT=563,241 \
        "$build/bench/bench_x11_start" --benchmark_filter=StartToFirstFrame >/dev/null 2>&1
    calls=$(awk '{ print $1 }' "$counts" | median)
    kib=$(awk '{ print $2 / 1024 }' "$counts" | median)
    printf '%.0f calls, %.0f KiB\n' "$calls" "$kib"
}

echo "allocations until the first frame, X11, medians of 20 starts:"
echo "  floor   $(allocations "$build/bench/x11_bare_client" floor)"
echo "  program $(allocations "$E2E_PROGRAM" program)"
[ -z "${BENCH_BEFORE:-}" ] || echo "  before  $(allocations "$BENCH_BEFORE" before)"
