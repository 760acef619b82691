# A replayed tour keeps its colours when the output's scale changes: the board drawn again at the
# new scale shows what it showed, every box's number in white on the colour of its move, read
# back as the tour of square 19. The scale goes to 2 during the replay (the program holds the
# thread between moves: the new scale is drawn at once or once the replay ends) and back to 1
# after it.
source "$(dirname "$0")/wayland.sh"

E2E_TIMEOUT=60
"$E2E_TOOL" 19 >"$E2E_WORK_DIR/expected.txt"
last=$("$E2E_TOOL" --order 19 | awk '{ print $64 }')
read -r lx ly _ <<<"$(sautelon_box_inside "$last")"

# The tour read from the board's colours is the one of square 19 (NAME: which picture).
expect_tour_shown() {
    e2e_window_png "$SAUTELON_WINDOW" "$E2E_WORK_DIR/$1.png"
    "$E2E_SCREEN" "$E2E_WORK_DIR/$1.png" >"$E2E_WORK_DIR/$1.txt"
    diff -u "$E2E_WORK_DIR/expected.txt" "$E2E_WORK_DIR/$1.txt" ||
        e2e_fail "the tour shown $1 is not the tour of square 19"
}

# Changes the output's scale to SCALE and waits for a buffer of SIZE (WxH) made after it (the
# replay may make more buffers at the old scale meanwhile).
change_scale() {
    local before i
    before=$(wl_buffers_after 0 | wc -l)
    swaymsg -q output HEADLESS-1 scale "$1"
    for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
        if wl_buffers_after "$before" | grep -qx "$2"; then
            wl_keep_on_output
            return 0
        fi
        sleep 0.05
    done
    e2e_fail "no buffer of $2 made at scale $1"
}

wl_start_sway
wl_start_program WAYLAND_DEBUG=1
SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
sautelon_click_box 19
sautelon_wait_box 19
sautelon_click START
sleep 3
e2e_log "scale 2 during the replay"
change_scale 2 720x672
# Move 64 on pure red once the replay's 64 pauses of 600 ms are over, 50 s at most.
for ((end = SECONDS + 50; SECONDS < end; )); do
    [ "$(e2e_pixel "$SAUTELON_WINDOW" "$lx" "$ly")" = FF0000 ] && break
    sleep 0.2
done
e2e_expect_eq "$(e2e_pixel "$SAUTELON_WINDOW" "$lx" "$ly")" FF0000 "the box of move 64"
expect_tour_shown "at scale 2"
e2e_log "scale 1 after the replay"
change_scale 1 360x336
expect_tour_shown "at scale 1"
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0
