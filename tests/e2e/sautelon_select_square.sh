# A click into a box selects its square: that box alone shows text ("1"); a click into another
# box moves it there. Escape ends the program with status 0.
source "$(dirname "$0")/sautelon.sh"

sautelon_start
sautelon_click_box 19
sautelon_wait_box 19
e2e_expect_eq "$(sautelon_boxes_with_text | xargs)" 19 "boxes with text after a click on 19"

sautelon_click_box 0
sautelon_wait_box 0
e2e_expect_eq "$(sautelon_boxes_with_text | xargs)" 0 "boxes with text after a click on 0"

e2e_key Escape
e2e_expect_exit 0
