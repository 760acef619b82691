#!/usr/bin/env bash
# Under Wine, in a private prefix of the given kind (win64: the 64-bit program goes into the
# 64-bit Program Files and registry; win32: the 32-bit program), with no display: the installer
# that scripts/windows-package makes installs silently (/S) the program it was given, README.txt,
# LICENSE.txt and the uninstaller in Program Files, the Start-menu shortcut to the program, and
# the uninstall entry with its values; the installed companion runs, as does the portable zip's
# unpacked anywhere; the entry's QuietUninstallString then removes all of it
# silently and leaves the prefix's files and the entry as they were before the install.
# The programs come from SAUTELON_WINDOWS_EXE32 and SAUTELON_WINDOWS_EXE64.
# Usage: windows_installer.sh BUILD_DIR win64|win32
set -euo pipefail
build=$(cd "$1" && pwd)
arch=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)

fail() {
    echo "windows installer ($arch): $*" >&2
    exit 1
}

case "$arch" in
    win64) view=64 exe=${SAUTELON_WINDOWS_EXE64:?the x86-64 sautelon.exe} ;;
    win32) view=32 exe=${SAUTELON_WINDOWS_EXE32:?the i686 sautelon.exe} ;;
    *) fail "usage: $0 BUILD_DIR win64|win32" ;;
esac
: "${SAUTELON_WINDOWS_EXE32:?the i686 sautelon.exe}" "${SAUTELON_WINDOWS_EXE64:?the x86-64 sautelon.exe}"

# A prefix of our own, no desktop integration, no Mono or Gecko downloads, no session bus, no
# display: a silent install must need none.
export WINEPREFIX=$work/prefix WINEARCH=$arch WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d" DBUS_SESSION_BUS_ADDRESS=disabled:
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/out/i686" "$work/out/x86_64"
# Each program with its companion, which the build makes beside it.
for entry in "i686 $SAUTELON_WINDOWS_EXE32" "x86_64 $SAUTELON_WINDOWS_EXE64"; do
    read -r folder program <<<"$entry"
    cp "$program" "$work/out/$folder/sautelon.exe"
    cp "$(dirname "$program")/sautelon-tour.exe" "$work/out/$folder/sautelon-tour.exe"
done
installer=$("$root/scripts/windows-package" "$work/out" | grep -- '-setup\.exe$') ||
    fail "scripts/windows-package made no installer"
version=$("$build/tools/sautelon-tour" --version | awk '{ print $2 }')

wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; fail "wineboot failed"; }
wineserver -w
drive=$WINEPREFIX/drive_c
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sautelon'

# What the prefix holds outside Windows' own folder. An NSIS uninstaller runs from a copy of itself
# in the user's temporary folder, which deletes the copy but leaves its empty ~nsuN.tmp folder
# there (on Windows too); an empty one is not counted.
snapshot() {
    (cd "$drive" && find . \( -path ./windows -o \( -path './users/*/Temp/~nsu*.tmp' -empty \) \) \
        -prune -o -print | sort)
}
snapshot >"$work/before"
! wine reg query "$key" "/reg:$view" >/dev/null 2>&1 || fail "the prefix has an uninstall entry already"

wine "$installer" /S || fail "the silent install exited with $?"
wineserver -w

folder=$drive/Program\ Files/Sautelon
[ -d "$folder" ] || fail "nothing in C:\\Program Files\\Sautelon"
(cd "$folder" && find . -mindepth 1 | sort) >"$work/installed"
printf './%s\n' LICENSE.txt README.txt sautelon-tour.exe sautelon.exe uninstall.exe | sort |
    diff -u - "$work/installed" >&2 ||
    fail "the install folder holds other files"
cmp -s "$folder/sautelon.exe" "$exe" || fail "the installed sautelon.exe is not the $arch program"
cmp -s "$folder/sautelon-tour.exe" "$(dirname "$exe")/sautelon-tour.exe" ||
    fail "the installed sautelon-tour.exe is not the $arch companion"
[ ! -e "$drive/Program Files (x86)/Sautelon" ] || fail "it installed into Program Files (x86) too"
# The installed companion, and the one of the portable zip unpacked in any other folder, run
# there: each prints the tour that the Linux build prints.
"$build/tools/sautelon-tour" --order 19 >"$work/expected-order"
unzip -q "$work/out/sautelon-$version-$arch.zip" -d "$work/any folder"
for tool in "$folder/sautelon-tour.exe" "$work/any folder/sautelon-$version-$arch/sautelon-tour.exe"; do
    (cd "$work" && wine "$tool" --order 19) >"$work/order" || fail "$tool exited with $?"
    cmp -s "$work/expected-order" "$work/order" || fail "$tool printed another tour: $(cat "$work/order")"
done
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Sautelon.lnk"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
strings "$shortcut" | grep -qiF 'C:\Program Files\Sautelon\sautelon.exe' ||
    fail "the shortcut does not point at the installed program"

# The entry's values, as reg query prints them: NAME TYPE DATA.
wine reg query "$key" "/reg:$view" | tr -d '\r' >"$work/entry" || fail "no uninstall entry in the registry"
value() {
    awk -v name="$1" '$1 == name { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print }' "$work/entry"
}
program='C:\Program Files\Sautelon'
while IFS='|' read -r name expected; do
    [ "$(value "$name")" = "$expected" ] || fail "$name is '$(value "$name")', not '$expected'"
done <<EOF_VALUES
DisplayName|Sautelon
DisplayVersion|$version
DisplayIcon|$program\\sautelon.exe,0
InstallLocation|$program
UninstallString|"$program\\uninstall.exe"
QuietUninstallString|"$program\\uninstall.exe" /S
NoModify|0x1
NoRepair|0x1
EOF_VALUES
[ -n "$(value Publisher)" ] || fail "no Publisher"
# EstimatedSize is in KiB: the installed files' size, give or take a KiB a file for rounding.
estimated=$(($(value EstimatedSize)))
bytes=$(cat "$folder"/* | wc -c)
difference=$((estimated - bytes / 1024))
if [ "${difference#-}" -gt 4 ]; then
    fail "EstimatedSize is $estimated KiB for $bytes bytes"
fi

# Uninstall as Windows' settings do it silently: the quiet command, run as it stands.
quiet=$(value QuietUninstallString)
uninstaller=${quiet#\"}
uninstaller=${uninstaller%%\"*}
read -ra arguments <<<"${quiet##*\" }"
wine "$uninstaller" "${arguments[@]}" || fail "the silent uninstall exited with $?"
wineserver -w  # the uninstaller runs on from a copy of itself in the temporary folder

[ ! -e "$folder" ] || fail "the install folder is left"
[ ! -e "$shortcut" ] || fail "the shortcut is left"
! wine reg query "$key" "/reg:$view" >/dev/null 2>&1 || fail "the uninstall entry is left"
snapshot | diff -u "$work/before" - >&2 || fail "the prefix's files differ from before the install"
echo "windows installer ($arch): installs and uninstalls silently, leaving nothing"
