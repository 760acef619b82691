# A replay seen on the screen: choose square 19, press START with the live display off and wait
# for the 64 moves; every box then shows its number in white on the colour of its move, and the
# tour read from those colours is the one sautelon-tour prints for square 19. A close request
# given during the replay ends the program once the replay is over.
source "$(dirname "$0")/lib.sh"

E2E_TIMEOUT=60
"$E2E_TOOL" 19 >"$E2E_WORK_DIR/expected.txt"
last=$("$E2E_TOOL" --order 19 | awk '{ print $64 }')

e2e_start_xvfb
e2e_start "$E2E_PROGRAM"
window=$(e2e_wait_window "Sautelon")
e2e_window_png "$window" "$E2E_WORK_DIR/start.png"
read -r x y < <("$E2E_SCREEN" centre "$E2E_WORK_DIR/start.png" 19)
read -r lx ly < <("$E2E_SCREEN" centre "$E2E_WORK_DIR/start.png" "$last")

e2e_click "$window" "$x" "$y"
e2e_click "$window" 295 30  # START
started=$(date +%s.%N)
e2e_expect_pixel "$window" $((lx - 12)) $((ly - 12)) FF0000  # move 64: white on pure red
e2e_window_png "$window" "$E2E_WORK_DIR/replayed.png"
"$E2E_SCREEN" board "$E2E_WORK_DIR/replayed.png" >"$E2E_WORK_DIR/screen.txt"
diff -u "$E2E_WORK_DIR/expected.txt" "$E2E_WORK_DIR/screen.txt" ||
    e2e_fail "the tour on the screen is not the tour of square 19"
[ "$("$E2E_SCREEN" white "$E2E_WORK_DIR/replayed.png" 19)" -gt 0 ] ||
    e2e_fail "no white digits in the box of move 1"

e2e_close "$window"
e2e_expect_exit 0
e2e_log "START to the end of the program: $(awk -v a="$started" -v b="$(date +%s.%N)" "BEGIN { print b - a }") s"
