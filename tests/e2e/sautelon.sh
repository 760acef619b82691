# The board window of Sautelon as the end-to-end tests see it. Control positions are the
# template's dialog units turned into client pixels with the dialog font's base units, 6 x 13 for
# 8-point Liberation Sans at 96 dpi (x = du * 6 / 4, y = du * 13 / 8); the checks look well inside
# each control, so a pixel of rounding either way does not matter. A driver whose desktop paints
# dialogs in another face colour sets SAUTELON_FACE before it sources this file.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

readonly SAUTELON_FACE=${SAUTELON_FACE:-C0C0C0} SAUTELON_WHITE=FFFFFF SAUTELON_TEXT=000000
SAUTELON_WINDOW=

sautelon_px_x() { echo $((($1 * 6 + 2) / 4)); }
sautelon_px_y() { echo $((($1 * 13 + 4) / 8)); }

# The inside of square N's box, within its border: X Y W H.
sautelon_box_inside() {
    local column=$(($1 % 8)) row=$(($1 / 8)) x y
    x=$(sautelon_px_x $((7 + 20 * column)))
    y=$(sautelon_px_y $((142 - 19 * row)))
    echo "$((x + 4)) $((y + 4)) $(($(sautelon_px_x 22) - 8)) $(($(sautelon_px_y 20) - 8))"
}

# Starts the program in the background; words given first are a command that starts it (env -u
# NAME, say). A driver whose desktop runs the program otherwise gives its own.
sautelon_launch() { e2e_start "$@" "$E2E_PROGRAM"; }

# Starts the program on the desktop already there and waits for the board window's first frame.
sautelon_open() {
    sautelon_launch "$@"
    SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
    e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
}

# Starts Xvfb and the program, and waits for the board window's first frame.
sautelon_start() {
    e2e_start_xvfb
    sautelon_open
}

# The insides of all 64 boxes, square 0 first: X Y W H X Y W H ...
sautelon_boxes_inside() {
    local n
    for ((n = 0; n < 64; n++)); do
        sautelon_box_inside $n
    done | xargs
}

sautelon_click_box() {
    local x y w h
    read -r x y w h <<<"$(sautelon_box_inside "$1")"
    e2e_click "$SAUTELON_WINDOW" $((x + w / 2)) $((y + h / 2))
}

# Clicks START, RESET, PROGRESS or LIVE (the check box "Affichage TR").
sautelon_click() {
    case $1 in
        START) e2e_click "$SAUTELON_WINDOW" "$(sautelon_px_x 200)" "$(sautelon_px_y 20)" ;;
        RESET) e2e_click "$SAUTELON_WINDOW" "$(sautelon_px_x 200)" "$(sautelon_px_y 55)" ;;
        PROGRESS) e2e_click "$SAUTELON_WINDOW" "$(sautelon_px_x 200)" "$(sautelon_px_y 90)" ;;
        LIVE) e2e_click "$SAUTELON_WINDOW" "$(sautelon_px_x 183)" "$(sautelon_px_y 135)" ;;
        *) e2e_fail "no control named $1" ;;
    esac
}

# Whether square N's box holds a pixel of the colour RRGGBB (default: the text colour's).
sautelon_box_has_text() {
    local count
    # shellcheck disable=SC2046
    count=$(e2e_count "$SAUTELON_WINDOW" $(sautelon_box_inside "$1") "${2:-$SAUTELON_TEXT}")
    [ "$count" -gt 0 ]
}

# Waits until the box of square N shows text (or, with "empty", shows none).
sautelon_wait_box() {
    local i
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        if sautelon_box_has_text "$1"; then
            [ "${2:-text}" = text ] && return 0
        else
            [ "${2:-text}" = empty ] && return 0
        fi
        sleep 0.02
    done
    e2e_window_png "$SAUTELON_WINDOW" "$E2E_WORK_DIR/box.png" || true
    e2e_fail "box of square $1 is not ${2:-showing text}"
}

# How many pixels of box N have the text colour: its text and its caret.
sautelon_box_ink() {
    # shellcheck disable=SC2046
    e2e_count "$SAUTELON_WINDOW" $(sautelon_box_inside "$1") $SAUTELON_TEXT
}
# Whether the ink of box N changes within MS milliseconds, three times running: a caret that
# blinks faster than that does; a slower one, or one that does not blink, does not.
sautelon_ink_changes_within() {
    local first deadline
    for _ in 1 2 3; do
        first=$(sautelon_box_ink "$1")
        deadline=$(($(e2e_now_ms) + $2))
        while (($(e2e_now_ms) < deadline)); do
            [ "$(sautelon_box_ink "$1")" != "$first" ] && continue 2
            sleep 0.02
        done
        return 1
    done
}
# Whether the ink of box N holds still for 2 s, within the timeout.
sautelon_ink_holds_still() {
    local last now since deadline
    deadline=$(($(e2e_now_ms) + E2E_TIMEOUT * 1000))
    last=$(sautelon_box_ink "$1")
    since=$(e2e_now_ms)
    while (($(e2e_now_ms) < deadline)); do
        now=$(sautelon_box_ink "$1")
        if [ "$now" != "$last" ]; then
            last=$now
            since=$(e2e_now_ms)
        elif (($(e2e_now_ms) - since >= 2000)); then
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# Squares whose boxes hold a pixel of the colour RRGGBB, as a list of numbers.
sautelon_boxes_with() {
    local n
    for ((n = 0; n < 64; n++)); do
        if sautelon_box_has_text $n "$1"; then
            echo $n
        fi
    done
}

# Squares whose boxes show text.
sautelon_boxes_with_text() { sautelon_boxes_with $SAUTELON_TEXT; }

# Watches the board for at most MS milliseconds, printing which boxes show text (a line of 64
# digits, square 0 first, 1 for text) at the start and at each change seen, until all of them do.
sautelon_watch_boxes() {
    # shellcheck disable=SC2046
    "$E2E_PROBE" watch "$SAUTELON_WINDOW" $SAUTELON_TEXT "$1" $(sautelon_boxes_inside)
}

# Prints the seconds from the click on START to the program's end, as a person sees them: from
# square SQUARE, with the live display (live) or the replay (replay), and Escape pressed right
# after the click (it ends the program once the START handler returns). Further words are a
# command that starts the program (env -u NAME, say).
sautelon_time_start() {
    local square=$1 mode=$2
    shift 2
    sautelon_open "$@"
    sautelon_click_box "$square"
    sautelon_wait_box "$square"
    if [ "$mode" = live ]; then
        sautelon_click LIVE
    fi
    local started ended
    started=$(date +%s.%N)
    sautelon_click START
    e2e_key Escape
    e2e_expect_exit 0
    ended=$(date +%s.%N)
    awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.3f\n", b - a }'
}
