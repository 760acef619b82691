#!/usr/bin/env bash
# The Windows program's figures under Wine, on a private Xvfb with openbox and in one prefix made
# here, as the Wine runs of the end-to-end tests have them (tests/e2e/wine.sh), for each
# architecture:
#  - a repaint of the live display: the program's seconds from the click on START to its end
#    (Escape typed right after the click) from square 61 (BENCH_SQUARE) and from square 55, whose
#    search is the shortest; their difference over the difference of their display calls is the
#    cost of one call (the click's, the end's and the search's own costs cancel). Against the
#    floor: bench/win32_bare_edit.cpp, built here with mingw-w64, a bare dialog whose one edit box
#    it repaints as many times (SetWindowText, then UpdateWindow), timing that itself.
#  - the close request (what the frame's close box sends) given 1 s into a replay, while the
#    program holds in a pause between moves: the milliseconds until its process has ended.
# Runs interleaved; the medians and their ratio last.
# Usage: bench/wine_figures.sh WINDOWS_BUILD [BUILD_DIR] [RUNS]
#   WINDOWS_BUILD holds i686/sautelon.exe and x86_64/sautelon.exe; BUILD_DIR (default build) is
#   the Linux build with x11_probe and sautelon-tour (cmake --build build).
windows=$(cd "${1:?usage: bench/wine_figures.sh WINDOWS_BUILD [BUILD_DIR] [RUNS]}" && pwd)
export E2E_DRIVER=wine
source "$(dirname "$0")/lib.sh" "${2:-build}"
runs=${3:-5}
E2E_TIMEOUT=120

square=${BENCH_SQUARE:-61}
short=55
calls() { "$build/tools/sautelon-tour" --trace "$1" | grep -c -E '^(show|clear) '; }
long_calls=$(calls "$square")
extra_calls=$((long_calls - $(calls $short)))

# Waits without a process of its own: a read with a timeout on a pipe that never has data.
mkfifo "$E2E_WORK_DIR/never"
exec {never}<>"$E2E_WORK_DIR/never"
pause() { read -r -t "$1" -u "$never" || true; }

floor_build() {
    "$1-w64-mingw32-g++-posix" -std=c++20 -O2 -Wall -Wextra -Werror -static -mwindows \
        -o "$E2E_WORK_DIR/win32_bare_edit-$1.exe" bench/win32_bare_edit.cpp
}

# Milliseconds a repaint of the floor's box takes.
floor_run() {
    wine "$E2E_WORK_DIR/win32_bare_edit-$1.exe" "$extra_calls" |
        awk -v n="$extra_calls" '{ printf "%.3f\n", 1000 * $1 / n }'
}

# Milliseconds a display call of the program's live display takes.
program_run() {
    local long short_run
    long=$(sautelon_time_start "$square" live)
    short_run=$(sautelon_time_start $short live)
    awk -v a="$long" -v b="$short_run" -v n="$extra_calls" \
        'BEGIN { printf "%.3f\n", 1000 * (a - b) / n }'
}

# Milliseconds from the close request during a replay's pause to the process's end.
close_run() {
    local started ended
    sautelon_open
    sautelon_click_box 19
    sautelon_wait_box 19
    sautelon_click START
    sleep 1
    started=$(date +%s.%N)
    e2e_close "$SAUTELON_WINDOW"
    while kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; do pause 0.002; done
    ended=$(date +%s.%N)
    e2e_expect_exit 0
    awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.0f\n", 1000 * (b - a) }'
}

wine_prepare_prefix
e2e_start_xvfb
wine_start_window_manager
echo "load: $(uptime)"
declare -A floor program closing
for arch in i686 x86_64; do floor_build $arch; done
for ((run = 1; run <= runs; run++)); do
    for arch in i686 x86_64; do
        export E2E_PROGRAM=$windows/$arch/sautelon.exe
        f=$(floor_run $arch) p=$(program_run) c=$(close_run)
        floor[$arch]+="$f " program[$arch]+="$p " closing[$arch]+="$c "
        echo "run $run, $arch: floor $f ms a repaint; program $p ms a display call; close $c ms"
    done
done
echo "under $(wine --version), medians of $runs ($extra_calls display calls:" \
    "square $square's $long_calls less square $short's):"
for arch in i686 x86_64; do
    f=$(tr ' ' '\n' <<<"${floor[$arch]}" | grep . | median)
    p=$(tr ' ' '\n' <<<"${program[$arch]}" | grep . | median)
    c=$(tr ' ' '\n' <<<"${closing[$arch]}" | grep . | median)
    echo "  $arch: floor $f ms a repaint, program $p ms a display call," \
        "$(awk -v p="$p" -v f="$f" 'BEGIN { printf "%.2f", p / f }') x the floor (target 1.10);" \
        "close during a replay $c ms (target 200)"
done
