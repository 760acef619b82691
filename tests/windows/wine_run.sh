#!/usr/bin/env bash
# Runs a Windows program under Wine in a private prefix (Wine's own fonts copied in, no desktop
# integration, no session bus) on a private Xvfb, and removes both afterwards; exits with the
# program's status. Usage: tests/windows/wine_run.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
work=$(mktemp -d "${TMPDIR:-/tmp}/sautelon-wine.XXXXXX")
xvfb_pid=
cleanup() {
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number itself (-displayfd), so runs may go side by side.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
if [ ! -s "$work/display" ]; then
    echo "wine_run: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=:$(cat "$work/display")
export WINEPREFIX=$work/prefix WINEDEBUG=-all DBUS_SESSION_BUS_ADDRESS=disabled:
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
wineboot -i >"$work/wineboot.log" 2>&1
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
status=0
wine "$@" || status=$?
exit "$status"
