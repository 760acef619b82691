# A Wayland socket that accepts connections and never answers is no compositor: the program waits
# a few seconds for it, then takes the X11 display beside it (Xvfb here), or, with none, says so in
# one line and ends with status 1.
source "$(dirname "$0")/lib.sh"

runtime="$E2E_WORK_DIR/run"
rm -rf "$runtime"
mkdir -m 700 "$runtime"
# Accepts every connection, keeps it open and reads nothing.
python3 -c '
import socket, sys
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind(sys.argv[1])
listener.listen(8)
print("ready", flush=True)
held = []
while True:
    held.append(listener.accept()[0])
' "$runtime/mute-0" >"$E2E_WORK_DIR/mute.out" 2>&1 &
E2E_PIDS+=($!)
for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
    grep -qx ready "$E2E_WORK_DIR/mute.out" && break
    sleep 0.02
done
grep -qx ready "$E2E_WORK_DIR/mute.out" || e2e_fail "the mute socket did not start"

e2e_log "the mute socket alone"
started=$(date +%s%N)
status=0
env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=mute-0 \
    "$E2E_PROGRAM" >"$E2E_WORK_DIR/program.out" 2>"$E2E_WORK_DIR/program.err" </dev/null ||
    status=$?
waited_ms=$((($(date +%s%N) - started) / 1000000))
e2e_log "ended after $waited_ms ms"
e2e_expect_eq "$status" 1 "exit status"
e2e_expect_eq "$(wc -l <"$E2E_WORK_DIR/program.err")" 1 "lines on standard error"
grep -qF "(WAYLAND_DISPLAY=mute-0, DISPLAY is not set)" "$E2E_WORK_DIR/program.err" ||
    e2e_fail "the message does not name what was tried: $(cat "$E2E_WORK_DIR/program.err")"

e2e_log "the mute socket beside a live X display"
e2e_start_xvfb
e2e_start env XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=mute-0 "$E2E_PROGRAM"
window=$(E2E_TIMEOUT=20 e2e_wait_window Sautelon)
e2e_close "$window"
e2e_expect_exit 0
