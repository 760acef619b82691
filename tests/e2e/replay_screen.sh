# A replay seen on the screen: choose square 19, press START with the live display off and wait
# for the 64 moves; the desktop's pings are answered while the replay holds the program, every
# box then shows its number in white on the colour of its move (white pixels in each box of the
# picture taken), and the tour read from those colours is the one sautelon-tour prints for
# square 19. A close request given during the
# replay's last pause ends the program at once, with status 0.
source "$(dirname "$0")/driver.sh"

E2E_TIMEOUT=60
"$E2E_TOOL" 19 >"$E2E_WORK_DIR/expected.txt"
last=$("$E2E_TOOL" --order 19 | awk '{ print $64 }')
read -r lx ly _ <<<"$(sautelon_box_inside "$last")"

sautelon_start
sautelon_click_box 19
sautelon_wait_box 19
sautelon_click START
sleep 1
desktop_ping 1000
sleep 1
desktop_ping 1000
e2e_expect_pixel "$SAUTELON_WINDOW" "$lx" "$ly" FF0000  # move 64: on pure red
e2e_window_png "$SAUTELON_WINDOW" "$E2E_WORK_DIR/replayed.png"
"$E2E_SCREEN" "$E2E_WORK_DIR/replayed.png" >"$E2E_WORK_DIR/screen.txt"
diff -u "$E2E_WORK_DIR/expected.txt" "$E2E_WORK_DIR/screen.txt" ||
    e2e_fail "the tour on the screen is not the tour of square 19"
# shellcheck disable=SC2046
without_white=$("$E2E_PNG_PROBE" counts "$E2E_WORK_DIR/replayed.png" $SAUTELON_WHITE \
    $(sautelon_boxes_inside) | awk '$1 == 0 { print NR - 1 }' | xargs)
[ -z "$without_white" ] || e2e_fail "no white digits in the boxes of squares $without_white"

e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0
