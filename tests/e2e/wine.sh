# The board window of Sautelon as a Windows program: E2E_PROGRAM is a sautelon.exe (i686 or
# x86-64) that Wine runs on a private Xvfb, with openbox as the window manager (without one, Wine
# waits 2 s for each window it hides to be withdrawn). Wine shows the client area of a top-level
# window as an X window of its own, named by the window's title, inside the frame that openbox
# draws: the helpers of sautelon.sh reach the board's client area as on X11, and only what Wine
# does otherwise is given here. Wine paints dialogs in its theme's face colour; it answers the
# window manager's ping and turns its close request into the system's close command, both from
# the program's message queue. The program's system menu is Wine's own, opened by Alt+Space (a
# right click on a dialog's client area opens nothing; openbox is left without key bindings, so
# that the keys reach the program).
#
# E2E_WIN32_PROBE (win32_probe.exe) tells what the system holds of the program's windows.
#
# The program runs in a copy of the prefix that wine_prefix.sh made for the run (E2E_WINE_PREFIX;
# without it, in a prefix made here, which takes some ten seconds more), with its home and
# settings in the test's work folder, no session bus and no desktop integration. Every process of
# that prefix is ended when the script exits, and the copy is removed.
# shellcheck disable=SC2034  # made read-only by sautelon.sh
SAUTELON_FACE=F5F5F5
source "$(dirname "${BASH_SOURCE[0]}")/sautelon.sh"

export WINEPREFIX=$E2E_WORK_DIR/prefix HOME=$E2E_WORK_DIR/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export WINEDEBUG=-all DBUS_SESSION_BUS_ADDRESS=disabled:
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"

wine_cleanup() {
    if [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    e2e_cleanup
    rm -rf "$WINEPREFIX"
}
trap wine_cleanup EXIT

# The test's prefix: the run's, copied with links (its registry, which Wine rewrites, as files of
# its own), or a new one.
wine_prepare_prefix() {
    rm -rf "$WINEPREFIX"
    mkdir -p "$HOME"
    if [ -n "${E2E_WINE_PREFIX:-}" ]; then
        cp -al "$E2E_WINE_PREFIX" "$WINEPREFIX"
        cp --remove-destination "$E2E_WINE_PREFIX"/*.reg "$WINEPREFIX/"
    else
        bash "$(dirname "${BASH_SOURCE[0]}")/wine_prefix.sh" create "$WINEPREFIX" ||
            e2e_fail "no Wine prefix was made"
    fi
}

# Openbox with its mouse bindings and none for keys: Alt+Space and Alt+F4 reach the program.
wine_start_window_manager() {
    mkdir -p "$E2E_WORK_DIR/home/openbox"
    cat >"$E2E_WORK_DIR/home/openbox/rc.xml" <<'EOF'
<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard/>
</openbox_config>
EOF
    e2e_start_openbox
}

sautelon_launch() { e2e_start "$@" wine "$E2E_PROGRAM"; }

# win32_probe.exe's answer (see win32_probe.cpp).
wine_probe() { wine "$E2E_WIN32_PROBE" "$@"; }

# Wine presents a window's changes in pieces, now and then with a box caught between its erased
# background and its text: only what two reads in a row show counts.
sautelon_watch_boxes() {
    # shellcheck disable=SC2046
    "$E2E_PROBE" watch-settled "$SAUTELON_WINDOW" $SAUTELON_TEXT "$1" $(sautelon_boxes_inside)
}

# Starts Xvfb, openbox and the program in a prefix of its own, and waits for the board window's
# first frame.
sautelon_start() {
    wine_prepare_prefix
    e2e_start_xvfb
    wine_start_window_manager
    sautelon_open
}
