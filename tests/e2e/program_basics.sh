# A person's first minutes with the program: typing into a chosen box, RESET emptying the board,
# the About box opened from the system menu and closed with Escape while the board keeps its
# state, Tab to the check box and Space ticking it, and Alt+F4 ending the program with status 0.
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

# Inside the check box's square: 13 pixels wide at the left of the control, vertically centred,
# away from the focus frame around the label.
check_mark() {
    e2e_count "$SAUTELON_WINDOW" $(($(sautelon_px_x 175) + 2)) $(($(sautelon_px_y 125) + 10)) 9 13 \
        $SAUTELON_TEXT
}
unticked=$(check_mark)
e2e_key Tab Tab  # from RESET to PROGRESS, then to the check box
e2e_key space
for _ in $(seq 250); do [ "$(check_mark)" -gt "$unticked" ] && break; sleep 0.02; done
[ "$(check_mark)" -gt "$unticked" ] || e2e_fail "Space on the check box did not tick it"

e2e_key alt+F4
e2e_expect_exit 0
