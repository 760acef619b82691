# The accessibility side of the end-to-end tests: a private session bus (no service activation,
# so nothing starts behind the test's back), the accessibility bus launcher on it, and the pyatspi
# client. Every process is ended by its pid, the launcher's own bus and registry (its descendants)
# included. Sourced after lib.sh.
A11Y_CLIENT="$(dirname "${BASH_SOURCE[0]}")/a11y_client.py"
A11Y_PYTHON=/usr/bin/python3  # pyatspi is Debian's, whatever python3 comes first on PATH
A11Y_AS=()  # the prefix that runs the buses and the client as the program's user, if another
A11Y_FILES=$E2E_WORK_DIR  # where the bus's configuration goes: a folder that user can read

# The descendants of a process, children before their own children.
a11y_descendants() {
    local child
    for child in $(ps -o pid= --ppid "$1"); do
        echo "$child"
        a11y_descendants "$child"
    done
}

a11y_start_session_bus() {
    # The test's accessibility bus is the one its session bus names, never the caller's.
    unset AT_SPI_BUS_ADDRESS
    cat >"$A11Y_FILES/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    local address_file="$E2E_WORK_DIR/bus-address" i
    : >"$address_file"
    "${A11Y_AS[@]}" dbus-daemon --config-file="$A11Y_FILES/session.conf" --nofork --print-address=3 \
        3>"$address_file" 2>"$E2E_WORK_DIR/session-bus.log" &
    E2E_PIDS+=($!)
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        if [ -s "$address_file" ]; then
            DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address_file")
            export DBUS_SESSION_BUS_ADDRESS
            e2e_log "session bus at $DBUS_SESSION_BUS_ADDRESS"
            return 0
        fi
        sleep 0.02
    done
    e2e_fail "the session bus did not start"
}

# The launcher starts the accessibility bus at once and names it on the session bus.
A11Y_LAUNCHER_PID=
a11y_start_launcher() {
    "${A11Y_AS[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_WORK_DIR/launcher.log" 2>&1 &
    A11Y_LAUNCHER_PID=$!
    E2E_PIDS+=($!)
    local i
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        if "${A11Y_AS[@]}" dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.02
    done
    e2e_fail "the accessibility bus did not start (see $E2E_WORK_DIR/launcher.log)"
}

# Ends what the launcher started (its bus, the registry) before the launcher itself.
a11y_cleanup() {
    local pid
    if [ -n "$A11Y_LAUNCHER_PID" ]; then
        for pid in $(a11y_descendants "$A11Y_LAUNCHER_PID" | tac); do
            kill "$pid" 2>/dev/null || true
        done
    fi
    e2e_cleanup
}
trap a11y_cleanup EXIT

# Ends the accessibility bus itself (the launcher's bus daemon), as when it crashes.
a11y_stop_bus() {
    local pid
    for pid in $(a11y_descendants "$A11Y_LAUNCHER_PID"); do
        [ "$(ps -o comm= -p "$pid")" = dbus-daemon ] && kill -9 "$pid"
    done
    e2e_log "accessibility bus stopped"
}

# Starts a listening command of the client (keys, focus) logging to LOG, with its further
# arguments; waits until it listens.
a11y_start_listener() {
    local command=$1 log=$2 i
    shift 2
    rm -f "$log" "$log.ready"
    "${A11Y_AS[@]}" "$A11Y_PYTHON" "$A11Y_CLIENT" "$command" "$log" "$@" 2>"$log.err" &
    E2E_PIDS+=($!)
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        [ -e "$log.ready" ] && return 0
        sleep 0.02
    done
    e2e_fail "the client's $command listener did not start (see $log.err)"
}

# A keystroke listener logging to LOG, thinking SECONDS (default 0) before each answer.
a11y_start_key_listener() { a11y_start_listener keys "$1" "${2:-0}"; }

# Waits until the listener logging to LOG has answered N keys.
a11y_wait_heard() {
    local i
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        [ "$(grep -c '^answered' "$1" 2>/dev/null || true)" -ge "$2" ] && return 0
        sleep 0.02
    done
    e2e_fail "the keystroke listener answered $(grep -c '^answered' "$1" || true) keys, not $2"
}

# Runs one command of the client: a11y_client COMMAND [ARGS...]; fails the test if it fails.
a11y_client() {
    "$A11Y_PYTHON" "$A11Y_CLIENT" "$@" || e2e_fail "accessibility client: $*"
}
