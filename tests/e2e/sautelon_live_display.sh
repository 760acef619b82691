# The live display from square 50 holds the program for a few seconds, during which it still
# answers the window manager's ping; in the end all 64 boxes show their move number.
source "$(dirname "$0")/sautelon.sh"

sautelon_start
sautelon_click_box 50
sautelon_wait_box 50
sautelon_click LIVE
sautelon_click START
e2e_ping "$SAUTELON_WINDOW" 1000

E2E_TIMEOUT=60
for ((i = 0; i < 600; i++)); do
    [ "$(sautelon_boxes_with_text | wc -l)" -eq 64 ] && break
    sleep 0.1
done
e2e_expect_eq "$(sautelon_boxes_with_text | wc -l)" 64 "boxes with text after the search"

e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0
