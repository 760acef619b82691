# On weston (nested in Xvfb, desktop shell, no decorations of its own) the program draws its title
# bar through libdecor; the board takes clicks where they land; the system menu, a grabbed popup,
# closes at a click outside every window of the program without choosing anything; the title
# bar's maximise button does nothing; its close button ends the program with status 0.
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
board_face=$(nested_face_pixels)

# libdecor's title bar: one colour from just above the client area up to its top edge.
title=$(e2e_pixel board 3 -2)
nested_shot "$E2E_WORK_DIR/output.png"
# shellcheck disable=SC2046
background=$("$E2E_PNG_PROBE" pixel "$E2E_WORK_DIR/output.png" $(nested_away))
[ "$title" != $SAUTELON_FACE ] && [ "$title" != "$background" ] ||
    e2e_fail "no title bar drawn above the board ($title)"
title_height=2
while [ "$title_height" -lt 60 ] && [ "$(e2e_pixel board 3 $((-title_height - 1)))" = "$title" ]; do
    title_height=$((title_height + 1))
done
e2e_log "title bar of $title_height pixels"
[ "$title_height" -ge 16 ] || e2e_fail "a title bar of $title_height pixels"

# The maximise button, greyed out, second from the right (libdecor's buttons are as wide as the
# title bar is high, and 8 pixels more), leaves the board as it is.
button=$((title_height + 8))
placed="$NESTED_X $NESTED_Y"
e2e_click board $((360 - button - button / 2)) $((-title_height / 2))
sautelon_click_box 19
sautelon_wait_box 19
nested_find_board 360 336
e2e_expect_eq "$NESTED_X $NESTED_Y" "$placed" "the board's place after a click on maximise"
sautelon_click RESET
sautelon_wait_box 19 empty

e2e_log "the system menu, closed by a click outside"
e2e_click board 180 300 3
for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
    [ "$(nested_face_pixels)" -gt "$board_face" ] && break
    sleep 0.05
done
[ "$(nested_face_pixels)" -gt "$board_face" ] || e2e_fail "no menu opened"
nested_click_away
for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
    [ "$(nested_face_pixels)" = "$board_face" ] && break
    sleep 0.05
done
e2e_expect_eq "$(nested_face_pixels)" "$board_face" "face pixels once the menu is gone"
grep -qE 'xdg_popup@[0-9]+\.grab\(wl_seat@' "$E2E_WORK_DIR/program.err" ||
    e2e_fail "the menu took no grab"
grep -qE 'xdg_popup@[0-9]+\.popup_done\(\)' "$E2E_WORK_DIR/program.err" ||
    e2e_fail "the compositor did not take the menu down"
sautelon_click_box 19
sautelon_wait_box 19

e2e_log "the title bar's close button"
e2e_click board $((360 - title_height / 2)) $((-title_height / 2))
e2e_expect_exit 0
