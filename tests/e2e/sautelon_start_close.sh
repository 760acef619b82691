# Sautelon starts with an empty board in the classic grey, identifies itself to the desktop,
# answers the window manager's ping, and ends with status 0 on the close request.
source "$(dirname "$0")/sautelon.sh"

sautelon_start
e2e_expect_eq "$(sautelon_boxes_with_text | wc -l)" 0 "boxes with text at start"
read -r x y w h <<<"$(sautelon_box_inside 63)"
e2e_expect_eq "$(e2e_pixel "$SAUTELON_WINDOW" $((x + w / 2)) $((y + h / 2)))" $SAUTELON_WHITE \
    "inside of the box of square 63"
xprop -id "$SAUTELON_WINDOW" WM_CLASS | grep -qF '"sautelon", "Sautelon"' ||
    e2e_fail "WM_CLASS is $(xprop -id "$SAUTELON_WINDOW" WM_CLASS)"
e2e_ping "$SAUTELON_WINDOW"

e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0
