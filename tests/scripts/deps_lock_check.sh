#!/usr/bin/env bash
# scripts/deps.sh while another apt holds the package lock: it says so in one line, waits, and
# succeeds once the lock is free. The lock is held (an fcntl lock, as apt and dpkg take it) until
# deps.sh's apt-get install is seen running, then two seconds more. dpkg-query is made to report
# one package that is installed as missing, and --no-upgrade keeps it as it is: nothing is
# installed, which the unchanged dpkg status file confirms. The package lists are not refreshed,
# so the check needs no mirror.
set -euo pipefail
cd "$(dirname "$0")/../.."
lock_file=/var/lib/dpkg/lock-frontend
package="file"  # the package that dpkg-query is made to report as missing

if [ "$(id -u)" -ne 0 ]; then
    echo "deps lock check: skipped, holding the package lock needs root"
    exit 0
fi
if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
    echo "deps lock check: $package is not installed; run scripts/deps.sh first" >&2
    exit 1
fi
work=$(mktemp -d)
holder_pid=
cleanup() {
    if [ -n "$holder_pid" ]; then
        kill "$holder_pid" 2>/dev/null || true  # it may have ended already
    fi
    rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/dpkg-query" <<SHIM
#!/bin/sh
# Reports $package as missing; asks the real dpkg-query about the rest.
for argument; do last=\$argument; done
[ "\$last" = "$package" ] && exit 1
exec /usr/bin/dpkg-query "\$@"
SHIM
cat >"$work/apt-get" <<'SHIM'
#!/bin/sh
# Leaves the package lists as they are (no mirror needed); runs the real apt-get for the rest.
for argument; do [ "$argument" = update ] && exit 0; done
exec /usr/bin/apt-get "$@"
SHIM
chmod +x "$work/dpkg-query" "$work/apt-get"

python3 - "$lock_file" >"$work/holder" <<'HOLD' &
import fcntl, os, sys, time
lock = open(sys.argv[1], "w")
try:
    fcntl.lockf(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
except OSError:
    print("busy", flush=True)
    sys.exit(0)
print("held", flush=True)
def install_running():
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                words = f.read().split(b"\0")
        except OSError:
            continue
        if os.path.basename(words[0]) == b"apt-get" and b"install" in words:
            return True
    return False
deadline = time.monotonic() + 120
while not install_running() and time.monotonic() < deadline:
    time.sleep(0.1)
print("install seen" if install_running() else "install not seen", flush=True)
time.sleep(2)
print("released", flush=True)
HOLD
holder_pid=$!
for _ in $(seq 100); do
    [ -s "$work/holder" ] && break
    sleep 0.05
done
if [ "$(head -n 1 "$work/holder")" != held ]; then
    echo "deps lock check: skipped, another apt or dpkg is using the package lock"
    exit 0
fi

status_before=$(sha256sum /var/lib/dpkg/status)
status=0
PATH="$work:$PATH" SAUTELON_APT_LOCK_TIMEOUT=120 scripts/deps.sh build >"$work/out" 2>&1 || status=$?
wait "$holder_pid"
holder_pid=

fail() {
    echo "deps lock check: $1" >&2
    sed 's/^/  deps.sh: /' "$work/out" >&2
    sed 's/^/  holder: /' "$work/holder" >&2
    exit 1
}
[ "$status" -eq 0 ] || fail "deps.sh failed ($status) while the lock was held"
[ "$(grep -c 'holds /var/lib/dpkg/lock-frontend; waiting' "$work/out")" -eq 1 ] ||
    fail "deps.sh did not say once that it waits for the lock"
grep -qx 'install seen' "$work/holder" || fail "apt-get install never ran while the lock was held"
[ "$(sha256sum /var/lib/dpkg/status)" = "$status_before" ] || fail "something was installed"
echo "deps lock check: deps.sh waited for the held lock and installed nothing"
