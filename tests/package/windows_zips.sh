#!/usr/bin/env bash
# Makes the Windows downloads with scripts/windows-package from the programs named by
# SAUTELON_WINDOWS_EXE32 and SAUTELON_WINDOWS_EXE64 and checks the two portable zips: named with
# the version the companion program prints, each holding one folder of that name with exactly
# sautelon.exe (the given program, of its architecture), the sautelon-tour.exe beside it,
# README.txt and LICENSE.txt (the project's texts with CRLF line ends), the same bytes when made
# twice; the installer made beside them; and programs of the wrong architecture refused.
# Usage: windows_zips.sh BUILD_DIR   (SAUTELON_WINDOWS_RESOURCES may name the exported resources)
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "windows zips: $*" >&2
    exit 1
}

: "${SAUTELON_WINDOWS_EXE32:?the i686 sautelon.exe}" "${SAUTELON_WINDOWS_EXE64:?the x86-64 sautelon.exe}"
mkdir -p "$work/out/i686" "$work/out/x86_64"
# Each program with its companion, which the build makes beside it.
for entry in "i686 $SAUTELON_WINDOWS_EXE32" "x86_64 $SAUTELON_WINDOWS_EXE64"; do
    read -r folder program <<<"$entry"
    cp "$program" "$work/out/$folder/sautelon.exe"
    cp "$(dirname "$program")/sautelon-tour.exe" "$work/out/$folder/sautelon-tour.exe"
done

version=$("$build/tools/sautelon-tour" --version | awk '{ print $2 }')
export SOURCE_DATE_EPOCH=1700000000
"$root/scripts/windows-package" "$work/out" >"$work/made" || fail "scripts/windows-package failed"
printf '%s\n' "$work/out/sautelon-$version-win32.zip" "$work/out/sautelon-$version-win64.zip" \
    "$work/out/sautelon-$version-setup.exe" >"$work/expected"
diff -u "$work/expected" "$work/made" >&2 || fail "it printed other paths than the three downloads"
while read -r made; do
    [ -s "$made" ] || fail "$made is missing or empty"
done <"$work/made"
file -b "$work/out/sautelon-$version-setup.exe" | grep -q 'Nullsoft Installer' ||
    fail "the installer is not an NSIS installer"

# Each zip: its name, the PE machine that file(1) names, the program it was made from.
for entry in "win32 PE32 executable.*Intel 80386 $SAUTELON_WINDOWS_EXE32" \
    "win64 PE32+ executable.*x86-64 $SAUTELON_WINDOWS_EXE64"; do
    name=${entry%% *}
    rest=${entry#* }
    source=${rest##* }
    machine=${rest% *}
    base=sautelon-$version-$name
    zip=$work/out/$base.zip
    printf '%s\n' "$base/" "$base/sautelon.exe" "$base/sautelon-tour.exe" "$base/README.txt" \
        "$base/LICENSE.txt" >"$work/listing"
    unzip -Z1 "$zip" | diff -u "$work/listing" - >&2 || fail "$base.zip holds other files"

    unpacked="$work/any folder/$name"
    mkdir -p "$unpacked"
    unzip -q "$zip" -d "$unpacked"
    exe=$unpacked/$base/sautelon.exe
    file -b "$exe" | grep -q "^$machine" || fail "$base.zip's sautelon.exe is $(file -b "$exe")"
    cmp -s "$exe" "$source" || fail "$base.zip's sautelon.exe is not the program it was made from"
    cmp -s "$unpacked/$base/sautelon-tour.exe" "$(dirname "$source")/sautelon-tour.exe" ||
        fail "$base.zip's sautelon-tour.exe is not the companion it was made from"
    for text in README.txt:README.md LICENSE.txt:LICENSE; do
        packed=$unpacked/$base/${text%%:*}
        if grep -q $'[^\r]$' "$packed" || grep -qx '' "$packed"; then
            fail "$base/${text%%:*} has a line that does not end in CRLF"
        fi
        tr -d '\r' <"$packed" | cmp -s - "$root/${text#*:}" || fail "$base/${text%%:*} is not ${text#*:}"
    done
done

# Programs swapped between the architectures' folders are refused in one line, and nothing is made.
mkdir -p "$work/swapped/i686" "$work/swapped/x86_64"
cp "$SAUTELON_WINDOWS_EXE64" "$work/swapped/i686/sautelon.exe"
cp "$SAUTELON_WINDOWS_EXE32" "$work/swapped/x86_64/sautelon.exe"
if "$root/scripts/windows-package" "$work/swapped" >"$work/swapped.out" 2>"$work/swapped.err"; then
    fail "scripts/windows-package took an x86-64 program for the i686 one"
fi
grep -q '^windows-package: .*i686/sautelon.exe is not a i686 program' "$work/swapped.err" ||
    fail "the refusal does not name the program: $(cat "$work/swapped.err")"
[ ! -s "$work/swapped.out" ] || fail "it printed paths while refusing"
if find "$work/swapped" -name 'sautelon-*' | grep -q .; then
    fail "it made files while refusing"
fi

# The same input and SOURCE_DATE_EPOCH give the same zips.
mkdir "$work/first"
mv "$work/out"/*.zip "$work/first/"
"$root/scripts/windows-package" "$work/out" >/dev/null || fail "scripts/windows-package failed again"
for zip in "$work/first"/*.zip; do
    cmp -s "$zip" "$work/out/$(basename "$zip")" || fail "$(basename "$zip") differs when made again"
done
echo "windows zips: sautelon-$version-win32.zip and -win64.zip check out"
