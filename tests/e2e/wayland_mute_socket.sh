# A Wayland socket that never answers is no compositor: one that accepts connections and reads
# nothing, and one whose listen queue is full (a compositor stopped with clients waiting: it never
# accepts, and a plain connect would wait for as long). The program waits a few seconds for each,
# then takes the X11 display beside it (Xvfb here), or, with none, says so in one line and ends
# with status 1.
source "$(dirname "$0")/lib.sh"

runtime="$E2E_WORK_DIR/run"
rm -rf "$runtime"
mkdir -m 700 "$runtime"

# start_socket NAME mute|full: mute accepts every connection, keeps it open and reads nothing;
# full listens with a backlog of 0, never accepts, and fills its queue with connections of its
# own first.
start_socket() {
    local i
    python3 -c '
import signal, socket, sys
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind(sys.argv[1])
held = []
if sys.argv[2] == "full":
    listener.listen(0)
    while True:
        waiting = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        waiting.setblocking(False)
        held.append(waiting)
        try:
            waiting.connect(sys.argv[1])
        except BlockingIOError:
            break
    print("ready:", len(held) - 1, "waiting", flush=True)
    while True:
        signal.pause()
listener.listen(8)
print("ready", flush=True)
while True:
    held.append(listener.accept()[0])
' "$runtime/$1" "$2" >"$E2E_WORK_DIR/$1.out" 2>&1 &
    E2E_PIDS+=($!)
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        grep -q '^ready' "$E2E_WORK_DIR/$1.out" && return 0
        sleep 0.02
    done
    e2e_fail "the socket $1 did not start (see $E2E_WORK_DIR/$1.out)"
}

start_socket mute-0 mute
start_socket full-0 full
e2e_log "full-0: $(cat "$E2E_WORK_DIR/full-0.out")"

for socket in mute-0 full-0; do
    e2e_log "$socket alone"
    started=$(date +%s%N)
    status=0
    env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=$socket \
        "${E2E_SANITIZER_ENV[@]}" \
        timeout 20 "$E2E_PROGRAM" >"$E2E_WORK_DIR/program.out" 2>"$E2E_WORK_DIR/program.err" \
        </dev/null || status=$?
    waited_ms=$((($(date +%s%N) - started) / 1000000))
    e2e_log "ended after $waited_ms ms"
    e2e_expect_eq "$status" 1 "exit status with $socket (124: still waiting after 20 s)"
    e2e_expect_eq "$(wc -l <"$E2E_WORK_DIR/program.err")" 1 "lines on standard error"
    grep -qF "(WAYLAND_DISPLAY=$socket, DISPLAY is not set)" "$E2E_WORK_DIR/program.err" ||
        e2e_fail "the message does not name what was tried: $(cat "$E2E_WORK_DIR/program.err")"
done

e2e_start_xvfb
for socket in mute-0 full-0; do
    e2e_log "$socket beside a live X display"
    e2e_start env XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=$socket "$E2E_PROGRAM"
    window=$(E2E_TIMEOUT=20 e2e_wait_window Sautelon)
    e2e_close "$window"
    e2e_expect_exit 0
done
