# A click into a box selects its square: that box alone shows text ("1"); a click into another
# box moves it there, and so do the arrow keys. Escape ends the program with status 0.
source "$(dirname "$0")/sautelon.sh"

sautelon_start
sautelon_click_box 19
sautelon_wait_box 19
e2e_expect_eq "$(sautelon_boxes_with_text | xargs)" 19 "boxes with text after a click on 19"

sautelon_click_box 0
sautelon_wait_box 0
e2e_expect_eq "$(sautelon_boxes_with_text | xargs)" 0 "boxes with text after a click on 0"

# The arrows: inside the board from box to box (Right first moves the caret past the "1"), and
# from START, through the window's one group, Up reaches h4.
e2e_key Up
sautelon_wait_box 8
e2e_expect_eq "$(sautelon_boxes_with_text | xargs)" 8 "boxes with text after Up from a1"
e2e_key Right Right
sautelon_wait_box 9
e2e_expect_eq "$(sautelon_boxes_with_text | xargs)" 9 "boxes with text after Right Right from a2"
e2e_key Tab Up
sautelon_wait_box 31
e2e_expect_eq "$(sautelon_boxes_with_text | xargs)" 31 "boxes with text after Tab Up from b2"

e2e_key Escape
e2e_expect_exit 0
