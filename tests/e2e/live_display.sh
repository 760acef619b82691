# The live display from square 50 (E2E_LIVE_SQUARE; 40 under the sanitizers) holds the program for
# a few seconds and repaints a quarter of a million boxes, during which it still answers the
# desktop's ping; in the end all 64 boxes show their move number. Run again, it holds the clicks
# and keys given meanwhile and handles them in order once it is over: a click on square 3, one on
# square 5 and an "x" leave square 5 chosen, with the "x" in its box.
source "$(dirname "$0")/driver.sh"

sautelon_start
text_in() {
    # shellcheck disable=SC2046
    e2e_count "$SAUTELON_WINDOW" $(sautelon_box_inside "$1") $SAUTELON_TEXT
}
square=${E2E_LIVE_SQUARE:-50}
sautelon_click_box "$square"
sautelon_wait_box "$square"
one=$(text_in "$square")  # a "1" alone
sautelon_click LIVE
sautelon_click START
desktop_ping 1000

E2E_TIMEOUT=60
for ((i = 0; i < 120; i++)); do
    [ "$(sautelon_boxes_with_text | wc -l)" -eq 64 ] && break
    sleep 0.5
done
e2e_expect_eq "$(sautelon_boxes_with_text | wc -l)" 64 "boxes with text after the search"

e2e_log "input during the live display"
sautelon_click START
sautelon_click_box 3
sautelon_click_box 5
e2e_type "x"
# Still searching: the clicks wait (a handled click would leave one box with text).
[ "$(sautelon_boxes_with_text | wc -l)" -gt 1 ] || e2e_fail "the clicks did not wait for the search"
for ((i = 0; i < 120; i++)); do
    [ "$(sautelon_boxes_with_text | xargs)" = 5 ] && break
    sleep 0.2
done
e2e_expect_eq "$(sautelon_boxes_with_text | xargs)" 5 "boxes with text after the held input"
[ "$(text_in 5)" -gt "$one" ] || e2e_fail "the x typed during the live display is not in box 5"
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0
