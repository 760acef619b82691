# Keyboard focus leaving the board for another window and coming back is the board's activation,
# as on X11: the box that had the focus gets it again, and its focus notification chooses its
# square again, emptying the board and writing "1" into it (the "x" typed after the "1" goes).
source "$(dirname "$0")/wayland.sh"

box_text() {
    # shellcheck disable=SC2046
    e2e_count "$SAUTELON_WINDOW" $(sautelon_box_inside 19) $SAUTELON_TEXT
}

# The box's ink with the blinking caret shown and hidden: every value seen over 800 ms, longer
# than one 530 ms phase of the blink.
box_text_values() {
    local start=${EPOCHREALTIME/./}
    while [ $((${EPOCHREALTIME/./} - start)) -lt 800000 ]; do box_text; sleep 0.05; done | sort -nu | tr '\n' ' '
}

# Whether a count is among the values seen before, whatever the caret's phase.
shows() { [[ " $1" == *" $2 "* ]]; }

sautelon_start
first=$E2E_PROGRAM_PID
sautelon_click_box 19
sautelon_wait_box 19
chosen=$(box_text_values)
most=${chosen% }
most=${most##* }
e2e_type "x"
# Each count is taken once and judged: the caret blinks between two counts.
for _ in $(seq 100); do typed=$(box_text); [ "$typed" -gt "$most" ] && break; sleep 0.05; done
[ "$typed" -gt "$most" ] || e2e_fail "typing did not reach the box"

e2e_log "another window takes the keyboard, then goes"
wl_start_program WAYLAND_DISPLAY="$WL_COMPOSITOR"  # straight to sway, which then knows its pid
second=$E2E_PROGRAM_PID
for _ in $(seq 100); do
    [ "$(swaymsg -t get_tree | jq "[.. | objects | select(.pid? == $second and .focused)] | length")" -eq 1 ] && break
    sleep 0.05
done
swaymsg -q "[pid=$second] kill"
e2e_expect_exit 0
for _ in $(seq 100); do again=$(box_text); shows "$chosen" "$again" && break; sleep 0.05; done
shows "$chosen" "$again" || e2e_fail "box 19 once the board is active again: text pixels $again, not one of $chosen"

E2E_PROGRAM_PID=$first
e2e_key Escape
e2e_expect_exit 0
