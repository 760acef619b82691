#!/usr/bin/env bash
# The Wine prefix that the Wine runs of the end-to-end tests copy (see wine.sh): a 64-bit prefix,
# which runs the programs of both architectures, with Wine's own fonts in its Fonts folder (there
# MS Sans Serif has the metrics of Windows' and the board's dialog its size), made without a
# display, a session bus or desktop integration, its home in a folder removed afterwards.
# Usage: wine_prefix.sh create DIR | remove DIR
set -euo pipefail

fonts=/usr/share/wine/fonts

create() {
    local home
    [ -d "$fonts" ] || { echo "wine_prefix: no $fonts (Debian's fonts-wine)" >&2; return 1; }
    rm -rf "$1"
    home=$(mktemp -d)
    # shellcheck disable=SC2064
    trap "rm -rf '$home'" EXIT
    (
        unset DISPLAY WAYLAND_DISPLAY
        export WINEPREFIX=$1 HOME=$home XDG_CONFIG_HOME=$home XDG_DATA_HOME=$home \
            XDG_CACHE_HOME=$home WINEDEBUG=-all DBUS_SESSION_BUS_ADDRESS=disabled: \
            WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
        wineboot --init
        cp "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
        wineserver -w  # until the registry is written
    ) >/dev/null
    echo "wine_prefix: made $1"
}

case "${1:-} $#" in
    "create 2") create "$2" ;;
    "remove 2") rm -rf "$2" ;;
    *)
        echo "usage: wine_prefix.sh create DIR | remove DIR" >&2
        exit 2
        ;;
esac
