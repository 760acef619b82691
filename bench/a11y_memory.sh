#!/usr/bin/env bash
# The program's resident memory one second after its first frame (the accessibility module, when
# it loads, loads after that frame), on a private Xvfb, for three environments: no bus named, a
# session bus address whose socket is missing, and one whose socket is bound but refuses. Neither
# dead address has a bus to join, so each should cost what no bus costs. RUNS rounds, interleaved;
# the medians in MiB last, and each dead address against no bus.
# BENCH_PROGRAM names another build of the program (for a figure before a change).
# Usage: bench/a11y_memory.sh [BUILD_DIR] [RUNS]   (build it first: cmake --build build)
source "$(dirname "$0")/lib.sh" "${1:-build}"
runs=${2:-5}
program=${BENCH_PROGRAM:-$E2E_PROGRAM}

# A socket that is bound and never listens: a connection to it is refused.
refusing=$E2E_WORK_DIR/refusing-bus
python3 -c 'import socket, sys, time
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); time.sleep(100000)' "$refusing" &
E2E_PIDS+=($!)
for ((i = 0; i < 250; i++)); do [ -S "$refusing" ] && break; sleep 0.02; done
[ -S "$refusing" ] || e2e_fail "the refusing socket was not made"

# Resident memory in MiB of the program started with `env ARGS`, a second after its first frame.
memory_after_first_frame() {
    local window kib
    e2e_start env -u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR "$@" \
        "$program"
    window=$(e2e_wait_window Sautelon)
    e2e_expect_pixel "$window" 3 3 $SAUTELON_FACE
    sleep 1
    kib=$(e2e_rss_kib "$E2E_PROGRAM_PID")
    e2e_key Escape
    e2e_expect_exit 0
    awk -v k="$kib" 'BEGIN { printf "%.1f\n", k / 1024 }'
}

e2e_start_xvfb
echo "load: $(uptime)"
declare -A mib
for ((run = 1; run <= runs; run++)); do
    mib[none]+="$(memory_after_first_frame) "
    mib[missing]+="$(memory_after_first_frame DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_WORK_DIR/no-bus") "
    mib[refusing]+="$(memory_after_first_frame DBUS_SESSION_BUS_ADDRESS="unix:path=$refusing") "
done
echo "resident memory a second after the first frame, medians of $runs runs:"
for kind in none missing refusing; do
    median_of=$(tr ' ' '\n' <<<"${mib[$kind]}" | grep . | median)
    printf '  %-28s %s MiB   (runs: %s)\n' "$kind:" "$median_of" "${mib[$kind]}"
    declare "median_$kind=$median_of"
done
awk -v n="$median_none" -v m="$median_missing" -v r="$median_refusing" 'BEGIN {
    printf "  missing socket / no bus:  %+.0f %%   refusing socket / no bus: %+.0f %% (target +0 %%)\n",
        100 * (m / n - 1), 100 * (r / n - 1) }'
