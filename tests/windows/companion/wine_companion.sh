#!/usr/bin/env bash
# Runs the Windows companion of both architectures under Wine in one private prefix (no desktop
# integration, no session bus, HOME inside it, removed afterwards): the cases of CASES through
# each build's companion_cases, then each build's file-target tests; then COMPARER compares
# what the cases gave with the Linux build's companion. Exits non-zero if any part fails.
# Usage: tests/windows/companion/wine_companion.sh WINDOWS_BUILD CASES COMPARER
set -euo pipefail
build=$(realpath "$1")
cases=$(realpath "$2")
comparer=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/sautelon-companion.XXXXXX")
cleanup() {
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export WINEPREFIX=$work/prefix WINEDEBUG=-all DBUS_SESSION_BUS_ADDRESS=disabled: HOME=$work/home
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
mkdir -p "$HOME" "$work/results"
# Wine's drive Z: is the root of the Unix file system.
windows_path() {
    printf 'Z:%s' "${1//\//\\}"
}

if ! wineboot -i >"$work/wineboot.log" 2>&1; then
    cat "$work/wineboot.log" >&2
    exit 1
fi
status=0
for arch in i686 x86_64; do
    tool=$(windows_path "$build/$arch/sautelon-tour.exe")
    programs=$build/$arch/tests/windows/companion
    echo "wine_companion: $arch cases"
    wine "$programs/companion_cases.exe" "$tool" "$(windows_path "$cases")" \
        "$(windows_path "$work/results/$arch")" || status=1
    echo "wine_companion: $arch file targets"
    SAUTELON_TOUR_EXE=$tool wine "$programs/companion_target_tests.exe" || status=1
done
wineserver -k
SAUTELON_COMPANION_CASES=$cases SAUTELON_COMPANION_RESULTS=$work/results "$comparer" || status=1
exit "$status"
