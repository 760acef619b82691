# A person's first minutes with the program: typing into a chosen box, RESET emptying the board,
# the About box opened from the system menu and closed with Escape while the board keeps its
# state, and Alt+F4 ending the program with status 0.
source "$(dirname "$0")/sautelon.sh"

sautelon_start
sautelon_click_box 19
sautelon_wait_box 19
e2e_type "x"
sautelon_wait_box 19

sautelon_click RESET
sautelon_wait_box 19 empty
e2e_expect_eq "$(sautelon_boxes_with_text | wc -l)" 0 "boxes with text after RESET"

e2e_key alt+space
e2e_key a
e2e_wait_window "A propos de Sautelon" >/dev/null
e2e_key Escape
for _ in $(seq 250); do
    xdotool search --onlyvisible --name '^A propos de Sautelon$' >/dev/null || break
    sleep 0.02
done
xdotool search --onlyvisible --name '^A propos de Sautelon$' >/dev/null &&
    e2e_fail "the About box is still open after Escape"
e2e_expect_eq "$(sautelon_boxes_with_text | wc -l)" 0 "boxes with text after the About box"

e2e_key alt+F4
e2e_expect_exit 0
