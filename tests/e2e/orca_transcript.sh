#!/usr/bin/env bash
# What Orca says through one whole session, for a person to read (not run by the test command:
# the replay alone takes 38 s): open, Shift+F10 and Escape, Tab, the arrows to d3, START and the
# replay, the result read (F2, the tour in move order, and back; Orca's flat review of a row and
# of one box), Shift+F10, the About box, Escape. On a private session like orca.sh's. The program
# is Sautelon, or with "gtk" the GTK 3 dialog of the same layout (gtk_board.py), for comparison;
# "both" runs the two, one after the other, and prints them side by side.
# Usage: E2E_PROGRAM=build/app/sautelon tests/e2e/orca_transcript.sh [gtk | both]
# (the window probe is taken from the same build unless E2E_PROBE names it)
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = both ]; then
    set -euo pipefail
    out=$(mktemp -d /tmp/orca-transcript.XXXXXX)
    E2E_WORK_DIR=$out/sautelon bash "$0" >"$out/sautelon.txt" 2>/dev/null
    E2E_WORK_DIR=$out/gtk bash "$0" gtk >"$out/gtk.txt" 2>/dev/null
    pr -m -t -w 160 "$out/sautelon.txt" "$out/gtk.txt"
    rm -rf "$out"
    exit 0
fi
E2E_PROBE=${E2E_PROBE:-$(dirname "$E2E_PROGRAM")/../tests/e2e/x11_probe}
source "$here/sautelon.sh"
source "$here/a11y_lib.sh"
source "$here/orca_lib.sh"
E2E_TIMEOUT=${E2E_TIMEOUT:-15}

# Presses the keys, then lets Orca speak for a while: nothing is checked here.
press() {
    xdotool key --delay 300 "$@"
    sleep 1.5
}

e2e_start_xvfb
e2e_start_openbox
a11y_start_session_bus
a11y_start_launcher
orca_start
if [ "${1:-}" = gtk ]; then
    e2e_start /usr/bin/python3 "$here/gtk_board.py"
    window=$(e2e_wait_window "Sautelon GTK")
else
    e2e_start "$E2E_PROGRAM"
    window=$(e2e_wait_window Sautelon)
fi
sleep 2
press shift+F10
press Escape
press Tab
press Tab Tab Down Up
press Down Down Down
press Right Right Right Right Right Right
press Tab space
sleep 40  # the replay: 64 moves, one every 600 ms
press F2
press Escape
press KP_Up
press KP_Right
press shift+F10
press Down Return
press Escape
orca_said
e2e_close "$window" 2>/dev/null || true
