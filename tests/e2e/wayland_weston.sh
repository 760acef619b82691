# On weston (nested in Xvfb, desktop shell), which draws no decorations of its own, the program
# draws them through libdecor (nested_check_drawn_decorations). A click on the title bar gives
# the keyboard to libdecor's title bar surface, which stands for the board: a key typed then
# reaches the board's box; and a quick right click on the board then opens the system menu
# (the board kept the focus: none comes after the click), which stays open until Escape.
source "$(dirname "$0")/nested.sh"

cat >"$E2E_WORK_DIR/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff204060
locking=false
animation=none
startup-animation=none
INI
nested_start sautelon-weston weston --config="$E2E_WORK_DIR/weston.ini" --backend=x11-backend.so \
    --use-pixman --width=800 --height=600 --socket=sautelon-weston
nested_start_program WAYLAND_DEBUG=1  # the protocol on standard error
nested_find_board 360 336

e2e_log "keys after a click on the title bar, then a quick right click"
box_text() {
    # shellcheck disable=SC2046
    e2e_count board $(sautelon_box_inside 19) $SAUTELON_TEXT
}
sautelon_click_box 19
sautelon_wait_box 19
one=$(box_text)
e2e_click board 100 -8  # the title bar, away from its buttons
xdotool key x
for _ in $(seq 100); do [ "$(box_text)" -gt "$one" ] && break; sleep 0.05; done
[ "$(box_text)" -gt "$one" ] || e2e_fail "the key typed after a click on the title bar was lost"
# A right click, pressed and released at once, opens the system menu, which stays open until
# Escape; its argument tells what had the keyboard before.
expect_menu_stays() {
    local board_face faces
    board_face=$(nested_face_pixels)
    e2e_click board 180 300 3
    faces=$(nested_wait_faces more "$board_face")
    [ "$faces" -gt "$board_face" ] || e2e_fail "no menu opened ($1)"
    sleep 0.5
    [ "$(nested_face_pixels)" -gt "$board_face" ] || e2e_fail "the menu closed at once ($1)"
    xdotool key Escape
    e2e_expect_eq "$(nested_wait_faces same "$board_face")" "$board_face" "face pixels after Escape"
}
expect_menu_stays "after a click on the title bar"

nested_check_drawn_decorations
