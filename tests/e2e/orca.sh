# Sautelon under Orca itself, as a blind user meets it: what Orca says at open, for the keys that
# move through the dialog and into the board, for the system menu and the About box; its flat
# review reading a row of boxes; its mouse review naming the box under the pointer. Keys reach
# Orca before the program: its key echo names them, and the keys it takes (the keypad's review
# commands) do nothing in the program. Openbox manages the windows (mouse review asks the window
# manager which window is under the pointer).
source "$(dirname "$0")/sautelon.sh"
source "$(dirname "$0")/a11y_lib.sh"
source "$(dirname "$0")/orca_lib.sh"
E2E_TIMEOUT=${E2E_TIMEOUT:-15}

e2e_start_xvfb
e2e_start_openbox
a11y_start_session_bus
a11y_start_launcher
orca_start
e2e_start "$E2E_PROGRAM"
SAUTELON_WINDOW=$(e2e_wait_window Sautelon)

orca_expect "^Sautelon dialog"
orca_expect "^START push button"
orca_key_expect "^RESET push button" Tab
orca_key_expect "^PROGRESS push button" Tab
orca_key_expect "^Affichage TR check box not checked" Tab
# Down from the check box goes round its group into the board: a5 is chosen and shows "1".
orca_key_expect "^a5 text" Down
orca_expect "^1\\.?$"
orca_key_expect "^a6 text" Up
orca_expect "^1\\.?$"
# Flat review, the keypad's commands (Orca takes those keys): the current line is the focused
# box's row of the board (a6 holds "1"), the line above it the next row up.
orca_key_expect "^1 b6 c6 d6 e6 f6 g6 h6" KP_Up
orca_key_expect "^a7 b7 c7 d7 e7 f7 g7 h7" KP_Home
e2e_expect_eq "$(orca_said | grep -c "^tab $")" 3 "Orca's key echo of the Tabs"

orca_key_expect "^Sautelon menu\\.?$" shift+F10
orca_expect "^Fermer\\.?$"
orca_key_expect "^A propos de Sautelon\\.\\.\\." Down
orca_key_expect "^A propos de Sautelon dialog Sautelon version 1\\.0 Tour du cavalier" Return
orca_expect "^OK push button"
# Escape gives the focus back to a6; whether Orca names the board's window first depends on which
# of the two events reaches it first.
orca_key_expect "^a6 text" Escape

# Mouse review: the pointer over square 50 (c7) names it.
read -r x y w h <<<"$(sautelon_box_inside 50)"
origin=$(xwininfo -id "$SAUTELON_WINDOW" | awk '/Absolute upper-left [XY]/ { printf "%s ", $4 }')
read -r left top <<<"$origin"
xdotool mousemove $((left + x + w / 2)) $((top + y + h / 2))
orca_expect "^c7"

e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0
