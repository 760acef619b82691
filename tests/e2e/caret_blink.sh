# The caret follows the XSETTINGS manager's blink once the blink has been off (bare Xvfb): turned
# on again, the manager gone (the default blink) and a new manager that blinks, each starts the
# caret of the chosen box blinking again without a click or a key.
source "$(dirname "$0")/sautelon.sh"

e2e_start_xvfb
e2e_start_settings_manager 3 200
e2e_start "$E2E_PROGRAM"
SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
sautelon_click_box 19
sautelon_wait_box 19
sautelon_ink_changes_within 19 300 || e2e_fail "the caret does not blink at the manager's rate"

# Turned off, on the manager's word.
blink_off() {
    sautelon_ink_holds_still 19 || e2e_fail "the caret blinks with the blink off ($1)"
}
e2e_publish 3 off
blink_off "first manager"
e2e_publish 3 200
sautelon_ink_changes_within 19 300 || e2e_fail "the caret does not blink again once turned on"

e2e_publish 3 off
blink_off "first manager, again"
e2e_end_settings_manager 3
# A cycle of 1060 ms, the default: a change within 1 s.
sautelon_ink_changes_within 19 1000 || e2e_fail "the caret does not blink once the manager is gone"

e2e_start_settings_manager 4 off
blink_off "second manager"
e2e_start_settings_manager 5 200
sautelon_ink_changes_within 19 300 || e2e_fail "the caret does not blink for a new manager"
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0
