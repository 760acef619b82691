# Helpers of the end-to-end tests, sourced by each test script. A script starts its own X server
# (e2e_start_xvfb), starts the program under test (e2e_start), then drives it as a person would
# (xdotool) and checks what the server shows (x11_probe) and what the program prints. Every
# process started here is ended by its pid when the script exits, whatever the outcome.
#
# Set by sautelon_add_e2e_test: E2E_PROBE (the x11_probe tool), E2E_PROGRAM (the program under
# test, when the test names one), E2E_WORK_DIR (logs and screenshots of this test).
set -euo pipefail

E2E_WORK_DIR=${E2E_WORK_DIR:-$(mktemp -d)}
E2E_TIMEOUT=${E2E_TIMEOUT:-10}  # seconds, for each wait
E2E_PIDS=()
E2E_PROGRAM_PID=
mkdir -p "$E2E_WORK_DIR"
# The sanitizers' settings of the test's environment (their suppressions among them), for a
# program started with only the variables a test gives it (env -i).
E2E_SANITIZER_ENV=()
for e2e_name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -z "${!e2e_name:-}" ] || E2E_SANITIZER_ENV+=("$e2e_name=${!e2e_name}")
done
unset e2e_name

e2e_log() { echo "e2e: $*" >&2; }

# Ends the test as failed, leaving a screenshot of the whole screen beside the logs.
e2e_fail() {
    echo "e2e: FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        xwd -root -silent -out "$E2E_WORK_DIR/failure.xwd" 2>/dev/null || true
        echo "e2e: screen at failure: $E2E_WORK_DIR/failure.xwd; program output in $E2E_WORK_DIR" >&2
    fi
    exit 1
}

e2e_cleanup() {
    local i j pid
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_PIDS[i]}
        kill "$pid" 2>/dev/null || true
        # One that has not ended 5 s after the request is killed: Orca, for one, can hang in its
        # shutdown once the accessibility bus it talks to is gone.
        for ((j = 0; j < 250; j++)); do
            e2e_ended "$pid" && break
            sleep 0.02
        done
        e2e_ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
# Whether the process has ended (gone, or a zombie not yet waited for).
e2e_ended() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 0
    [[ $state == Z* ]]
}
trap e2e_cleanup EXIT

# Starts Xvfb on a display number it picks itself (-displayfd, so tests may run in parallel) and
# exports DISPLAY once the server accepts connections. The screen is 1024x768x24 unless given.
e2e_start_xvfb() {
    local number_file="$E2E_WORK_DIR/display" i
    : >"$number_file"
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset 3>"$number_file" \
        >"$E2E_WORK_DIR/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        if grep -qx '[0-9][0-9]*' "$number_file"; then
            export DISPLAY=":$(cat "$number_file")"
            e2e_log "Xvfb on $DISPLAY"
            return 0
        fi
        sleep 0.02
    done
    e2e_fail "Xvfb did not start (see $E2E_WORK_DIR/xvfb.log)"
}

# Starts the window manager COMMAND... on the test's display (its settings and caches go to the
# work folder, its output to NAME.log) and waits until it manages windows: a manager announces
# itself on the root window before its startup is over, and a window mapped in between can be
# lost, so a first window of the harness's own is waited for until the manager has framed it.
e2e_start_window_manager() {
    local name=$1 i probe
    shift
    mkdir -p "$E2E_WORK_DIR/home"
    HOME="$E2E_WORK_DIR/home" XDG_CONFIG_HOME="$E2E_WORK_DIR/home" \
        XDG_CACHE_HOME="$E2E_WORK_DIR/home" "$@" >"$E2E_WORK_DIR/$name.log" 2>&1 &
    E2E_PIDS+=($!)
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.02
    done
    xmessage -name e2e-wm-ready ready >/dev/null 2>&1 &
    probe=$!
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        if xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q 'window id # 0x'; then
            kill "$probe" 2>/dev/null || true
            wait "$probe" 2>/dev/null || true
            e2e_log "$name manages $DISPLAY"
            return 0
        fi
        # A map request lost at startup: ask again.
        if ((i % 50 == 49)); then
            kill "$probe" 2>/dev/null || true
            xmessage -name e2e-wm-ready ready >/dev/null 2>&1 &
            probe=$!
        fi
        sleep 0.02
    done
    kill "$probe" 2>/dev/null || true
    e2e_fail "$name did not start (see $E2E_WORK_DIR/$name.log)"
}

# openbox with its default configuration and no autostart.
e2e_start_openbox() { e2e_start_window_manager openbox openbox --startup true; }

# Starts a session bus of the test's own, for a program that wants one, and keeps its address in
# E2E_BUS; it is ended by its pid like the rest (dbus-run-session would leave what it started
# running when ended).
E2E_BUS=
e2e_start_bus() {
    local i
    : >"$E2E_WORK_DIR/bus"
    dbus-daemon --session --nofork --print-address=3 3>"$E2E_WORK_DIR/bus" >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        if [ -s "$E2E_WORK_DIR/bus" ]; then
            E2E_BUS=$(head -n 1 "$E2E_WORK_DIR/bus")
            return 0
        fi
        sleep 0.02
    done
    e2e_fail "the session bus did not start"
}

# Starts the program in the background; its output goes to program.out and program.err.
e2e_start() {
    "$@" >"$E2E_WORK_DIR/program.out" 2>"$E2E_WORK_DIR/program.err" &
    E2E_PROGRAM_PID=$!
    E2E_PIDS+=($!)
}

# Prints the id of the visible window whose title is exactly TITLE, once there is one.
# A search that meets a window being destroyed (a window manager's frame, say) fails: it is tried
# again until the timeout.
e2e_wait_window() {
    local pattern found i
    pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$"
    for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
        if found=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null) && [ -n "$found" ]; then
            head -n 1 <<<"$found"
            return 0
        fi
        sleep 0.05
    done
    e2e_fail "no window titled '$1'"
}

# Clicks at client coordinates X Y of WINDOW, with BUTTON (1 left, 2 middle, 3 right; default 1).
e2e_click() { xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"; }
# Presses keys as xdotool names them: e2e_key Tab, e2e_key alt+F4, e2e_key shift+Tab.
e2e_key() { xdotool key "$@"; }
e2e_type() { xdotool type -- "$1"; }

# Prints the pixel at client coordinates X Y of WINDOW as RRGGBB.
e2e_pixel() { "$E2E_PROBE" pixel "$1" "$2" "$3"; }
# Fails unless the pixel becomes RRGGBB within the timeout.
e2e_expect_pixel() {
    "$E2E_PROBE" wait-pixel "$1" "$2" "$3" "$4" $((E2E_TIMEOUT * 1000)) ||
        e2e_fail "pixel $2,$3 of window $1 is not $4"
}
# How many pixels of the rectangle X Y W H of WINDOW have the colour RRGGBB.
e2e_count() { "$E2E_PROBE" count "$@"; }
# The whole screen (xwd format) or one window (PNG).
e2e_screenshot() { xwd -root -silent -out "$1"; }
e2e_window_png() { "$E2E_PROBE" png "$1" "$2"; }

# What a window manager does: the close request, a liveness ping (fails without an answer within
# MS, default 1000), minimising and restoring.
e2e_close() { "$E2E_PROBE" close "$1"; }
e2e_net_close() { "$E2E_PROBE" net-close "$1"; }
e2e_ping() { "$E2E_PROBE" ping "$1" "${2:-1000}" || e2e_fail "window $1 did not answer a ping"; }
e2e_iconify() { "$E2E_PROBE" iconify "$1"; }
e2e_deiconify() { "$E2E_PROBE" deiconify "$1"; }

# Waits until the program has printed exactly this line on its standard output.
e2e_wait_output() {
    local i
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        grep -qxF -- "$1" "$E2E_WORK_DIR/program.out" && return 0
        sleep 0.02
    done
    e2e_fail "the program did not print '$1' (see $E2E_WORK_DIR/program.out)"
}

# Fails unless the program ends within the timeout (or SECONDS) with exit status STATUS (default
# 0). Not to be run in a subshell: only this shell can collect the status of its child.
e2e_expect_exit() {
    local i status=0
    for ((i = 0; i < ${2:-$E2E_TIMEOUT} * 50; i++)); do
        if ! kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; then
            wait "$E2E_PROGRAM_PID" || status=$?
            e2e_expect_eq "$status" "${1:-0}" "exit status"
            return 0
        fi
        sleep 0.02
    done
    e2e_fail "the program did not end"
}

# Waits until FILE of the work folder holds a line that matches the extended regular expression.
e2e_wait_line() {
    local i
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        grep -Eq "$2" "$E2E_WORK_DIR/$1" 2>/dev/null && return 0
        sleep 0.02
    done
    e2e_fail "no line '$2' in $1: $(cat "$E2E_WORK_DIR/$1" 2>/dev/null)"
}

# Starts an XSETTINGS manager (x11_probe settings-manager) fed through descriptor FD (3 to 9) of
# this shell, which publishes the caret's blink CYCLE (milliseconds, or off) and takes the
# selection from any manager before it. e2e_publish FD CYCLE publishes another;
# e2e_end_settings_manager FD ends it (the processes started since hold the descriptor too, so
# closing it would not).
declare -A E2E_SETTINGS_MANAGERS=()
e2e_start_settings_manager() {
    local fifo="$E2E_WORK_DIR/settings.$1"
    rm -f "$fifo"
    mkfifo "$fifo"
    "$E2E_PROBE" settings-manager <"$fifo" >"$fifo.log" &
    E2E_PIDS+=($!)
    E2E_SETTINGS_MANAGERS[$1]=$!
    eval "exec $1>\"\$fifo\""
    e2e_publish "$1" "$2"
}
e2e_publish() {
    echo "$2" >&"$1"
    e2e_wait_line "settings.$1.log" "^published $2\$"
}
e2e_end_settings_manager() {
    kill "${E2E_SETTINGS_MANAGERS[$1]}"
    wait "${E2E_SETTINGS_MANAGERS[$1]}" 2>/dev/null || true
    eval "exec $1>&-"
}

# Milliseconds since the epoch.
e2e_now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Resident memory of a process, in KiB.
e2e_rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

e2e_expect_eq() {
    [ "$1" = "$2" ] || e2e_fail "${3:-value}: expected '$2', got '$1'"
}
