# The compositor's close request during a hold ends the program at once, as it does on X11: during
# the replay (which would otherwise hold it for 38 seconds) and during the live display.
source "$(dirname "$0")/wayland.sh"

E2E_TIMEOUT=3  # far below the replay's 38 s: the program must not wait for its end
sautelon_start
sautelon_click_box 19
sautelon_wait_box 19
sautelon_click START
sleep 1
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0

wl_start_program
e2e_wait_window Sautelon >/dev/null
e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
sautelon_click_box 50
sautelon_wait_box 50
sautelon_click LIVE
sautelon_click START
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0
