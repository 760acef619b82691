#!/usr/bin/env bash
# Whole-program timings under a private Xvfb, as a person would see them: the time from the click
# on START to the end of the program, with Escape typed right after the click (like any key it
# waits for the START handler to return, then ends the dialog; the desktop's close request would
# end the program at once instead). Live display from square 50 (245,029 hook calls, one
# repaint each) and from square 0; then a real replay (64 pauses of 600 ms) from square 0.
# Usage: bench/program_timings.sh [BUILD_DIR]     (build it first: cmake --build build)
source "$(dirname "$0")/lib.sh" "${1:-build}"
E2E_TIMEOUT=120

e2e_start_xvfb  # one server for every run

echo "live display from square 50: $(sautelon_time_start 50 live) s (budget 4 s)"
echo "live display from square 0:  $(sautelon_time_start 0 live) s"
echo "replay from square 0:        $(sautelon_time_start 0 replay) s (64 x 600 ms = 38.4 s plus drawing)"
