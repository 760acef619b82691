#!/usr/bin/env bash
# Installs the build into a staging folder as for /usr and checks the desktop files there:
# the desktop entry and the AppStream metadata validate, the metadata launches that entry, the
# entry asks for startup notification (the program ends its launch), and the icon the entry names
# exists in the three theme sizes.
# Usage: staged_install.sh BUILD_DIR
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
share=$stage/usr/share
entry=$share/applications/sautelon.desktop
metainfo=$share/metainfo/io.github.sautelon.Sautelon.metainfo.xml

fail() {
    echo "staged install: $*" >&2
    exit 1
}

[ -f "$entry" ] || fail "no desktop entry at ${entry#"$stage"}"
[ -f "$metainfo" ] || fail "no metainfo at ${metainfo#"$stage"}"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"

grep -qx 'StartupNotify=true' "$entry" || fail "the desktop entry does not ask for startup notification"

launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ -f "$share/applications/$launchable" ] || fail "metainfo launches '$launchable', not installed"

icon=$(sed -n 's/^Icon=//p' "$entry")
# Width and height of a PNG: the two big-endian 32-bit words after the IHDR tag.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}
for size in 16 32 48; do
    png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
    [ -f "$png" ] || fail "no ${size}x${size} icon '$icon'"
    actual=$(png_size "$png")
    [ "$actual" = "${size}x${size}" ] || fail "${png#"$stage"} is $actual"
done
echo "staged install: desktop entry, metainfo and icons ($icon) check out"
