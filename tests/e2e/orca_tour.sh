# A tour under Orca, as a blind user meets it: Escape out of the system menu returns to the control
# that had the focus; the replay is told move by move as the boxes show it, from its start to its
# end, while the focus stays on START and the window reports itself busy; a key typed meanwhile
# is acted on after it. Then the tour is read in move order (F2, the board's note) and by Orca's
# flat review box by box, and the board shows exactly what it showed before. The board's
# description is read once: not again when the window becomes active after the About box. Orca
# runs beside any other Orca of the same user.
source "$(dirname "$0")/sautelon.sh"
source "$(dirname "$0")/a11y_lib.sh"
source "$(dirname "$0")/orca_lib.sh"
E2E_TIMEOUT=${E2E_TIMEOUT:-15}

e2e_start_xvfb
e2e_start_openbox
a11y_start_session_bus
a11y_start_launcher
# Another Orca of the same user on the machine (a process named orca, here a stand-in) does not
# keep this one from starting on the test's own session.
install -m 755 /bin/sleep "$E2E_WORK_DIR/orca"
"$E2E_WORK_DIR/orca" 600 &
E2E_PIDS+=($!)
orca_start
e2e_start "$E2E_PROGRAM"
SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
orca_expect "^Sautelon dialog Cases de a1"
orca_expect "^START push button"

orca_key_expect "^Sautelon menu\\.?$" shift+F10
orca_key_expect "^START push button" Escape

# To d3: round the buttons into the board at a5, down to a3, then right along rank 3 (each box's
# caret first); START is the next tab stop.
xdotool key --delay 100 Tab Tab Tab Down Down Down
orca_expect "^a3 text"
xdotool key --delay 100 Right Right Right Right Right Right
orca_expect "^d3 text"
orca_key_expect "^START push button" Tab
xdotool key space
orca_expect "^Parcours depuis d3\\. 1, d3\\.?$"
orca_expect "^2, [a-h][1-8]\\.?$"
orca_expect "^3, [a-h][1-8]\\.?$"
xdotool key Tab  # held until the replay ends
E2E_TIMEOUT=60 orca_expect "^64, [a-h][1-8]\\.?$"
orca_expect "^Parcours complet\\.?$"
orca_expect "^RESET push button"
# Orca's log names each event as it comes: "...busy for [dialog | Sautelon] in ... (1, 0, 0)".
busy=$(grep -a "EVENT MANAGER: object:state-changed:busy for \\[dialog | Sautelon\\]" "$ORCA_LOG" |
    sed -n 's/.*(\([01]\), 0, 0)$/\1/p' | tr '\n' ' ' || true)
e2e_expect_eq "$busy" "1 0 " "the busy states Orca heard of the board"

# The moves the board shows, read off the screen from the boxes' colours (see screen_board.cpp).
shown_moves() { "$E2E_SCREEN" "$1" | tr -s ' ' '\n' | grep -v '^$' | sort -n | tr '\n' ' '; }
e2e_window_png "$SAUTELON_WINDOW" "$E2E_WORK_DIR/after_replay.png"
e2e_expect_eq "$(shown_moves "$E2E_WORK_DIR/after_replay.png")" "$(seq -s ' ' 1 64) " \
    "the moves shown after the replay"
# The tour in move order: its every move, from d3.
orca_key_expect "^read only text" F2
orca_expect "^Parcours depuis d3 : 1 d3, 2 [a-h][1-8], 3 "
tour=$(orca_said | sed -n "${ORCA_HEARD}p")
e2e_expect_eq "$(grep -o '[0-9][0-9]* [a-h][1-8]' <<<"$tour" | awk '{ print $1 }' | tr '\n' ' ')" \
    "$(seq -s ' ' 1 64) " "the moves of the note, in order"
orca_key_expect "^a$" Right
orca_key_expect "^RESET push button" Escape
# Flat review (Orca's keypad): the line of RESET holds a row of boxes, read as their numbers; the
# next word is one box.
orca_key_expect "^([0-9]+ ){8}RESET" KP_Up
orca_key_expect "^[0-9]+$" KP_Right
e2e_window_png "$SAUTELON_WINDOW" "$E2E_WORK_DIR/after_reading.png"
cmp -s "$E2E_WORK_DIR/after_replay.png" "$E2E_WORK_DIR/after_reading.png" ||
    e2e_fail "reading the tour changed the board"

orca_key_expect "^Sautelon menu\\.?$" shift+F10
orca_key_expect "^A propos de Sautelon\\.\\.\\." Down
orca_key_expect "^A propos de Sautelon dialog" Return
about=$ORCA_HEARD
orca_key_expect "^RESET push button" Escape
e2e_expect_eq "$(orca_said | tail -n +$((about + 1)) | grep -c "Cases de a1" || true)" 0 \
    "the board's description read again after the About box"

e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0
