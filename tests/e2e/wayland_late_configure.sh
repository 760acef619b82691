# A compositor that configures a new window late: the proxy holds back each xdg surface's first
# configure for 5 s. The program waits for it however long it takes, then shows the board, which
# takes clicks as usual, and the system menu opens (its first configure held back as well).
source "$(dirname "$0")/wayland.sh"

wl_start_sway
wl_start_proxy --configure-delay=5000
started=$(date +%s%N)
wl_start_program
SAUTELON_WINDOW=$(E2E_TIMEOUT=20 e2e_wait_window Sautelon)
e2e_log "the board shown after $((($(date +%s%N) - started) / 1000000)) ms"
e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
sautelon_click_box 19
sautelon_wait_box 19
e2e_expect_eq "$(sautelon_boxes_with_text | xargs)" 19 "boxes with text after a click on 19"

e2e_click "$SAUTELON_WINDOW" 180 320 3
E2E_TIMEOUT=20 e2e_expect_pixel "$SAUTELON_WINDOW" 368 364 $SAUTELON_FACE  # the menu, below the board
e2e_key Escape
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0
