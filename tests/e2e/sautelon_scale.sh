# The board window on a high-resolution screen: SAUTELON_SCALE=2 wins over GDK_SCALE and makes
# the window exactly twice its size, 720 x 672; a click on a box's place at that scale chooses
# that box, whose "1" is drawn with about four times the ink; GDK_SCALE=1.5 alone gives 540 x 504.
source "$(dirname "$0")/sautelon.sh"

# Starts the program with the environment changes "$@" and waits for its first frame.
start_with() {
    env "$@" "$E2E_PROGRAM" >"$E2E_WORK_DIR/program.out" 2>"$E2E_WORK_DIR/program.err" &
    E2E_PROGRAM_PID=$!
    E2E_PIDS+=($!)
    SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
    e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
}

window_size() { xwininfo -id "$SAUTELON_WINDOW" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

# Pixels of the text colour in square N's box at device scale FACTOR.
box_ink() {
    local x y w h
    read -r x y w h <<<"$(sautelon_box_inside "$1")"
    e2e_count "$SAUTELON_WINDOW" $((x * $2)) $((y * $2)) $((w * $2)) $((h * $2)) $SAUTELON_TEXT
}

# The same once it holds still for longer than a blink of the caret: the box's text alone, after
# the focus has left it.
steady_box_ink() {
    local last=-1 same=0 now i
    for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
        now=$(box_ink "$1" "$2")
        if [ "$now" = "$last" ]; then
            same=$((same + 1))
            [ $same -ge 12 ] && echo "$now" && return 0
        else
            same=0
            last=$now
        fi
        sleep 0.05
    done
    e2e_fail "the ink of box $1 never held still"
}

# Clicks the middle of square N's box at device scale FACTOR.
click_box_at() {
    local x y w h
    read -r x y w h <<<"$(sautelon_box_inside "$1")"
    e2e_click "$SAUTELON_WINDOW" $(((x + w / 2) * $2)) $(((y + h / 2) * $2))
}

e2e_start_xvfb

start_with SAUTELON_SCALE=1 GDK_SCALE=2
e2e_expect_eq "$(window_size)" 360x336 "window size at SAUTELON_SCALE=1 over GDK_SCALE=2"
click_box_at 19 1
sautelon_wait_box 19
e2e_key Tab
ink_at_one=$(steady_box_ink 19 1)
e2e_key Escape
e2e_expect_exit 0

start_with SAUTELON_SCALE=2 GDK_SCALE=1
e2e_expect_eq "$(window_size)" 720x672 "window size at SAUTELON_SCALE=2"
click_box_at 19 2
for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
    [ "$(box_ink 19 2)" -gt 0 ] && break
    sleep 0.02
done
e2e_key Tab
ink_at_two=$(steady_box_ink 19 2)
e2e_log "ink of the 1: $ink_at_one at scale 1, $ink_at_two at scale 2"
[ "$ink_at_two" -ge $((ink_at_one * 3)) ] && [ "$ink_at_two" -le $((ink_at_one * 5)) ] ||
    e2e_fail "the 1 at scale 2 has $ink_at_two pixels of ink, at scale 1 $ink_at_one"
e2e_key Escape
e2e_expect_exit 0

start_with -u SAUTELON_SCALE GDK_SCALE=1.5
e2e_expect_eq "$(window_size)" 540x504 "window size at GDK_SCALE=1.5"
e2e_key Escape
e2e_expect_exit 0
