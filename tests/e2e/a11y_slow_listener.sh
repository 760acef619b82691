# A screen reader's keystroke listener that takes half a second to answer each key: the program
# acts on each key as soon as its answer comes, not once the listener has answered every key of a
# burst. Five Tabs typed 50 ms apart: the focus has left START for RESET (the first Tab acted on)
# before the listener has answered the fifth press. Times are the order of the logs' events on
# the machine's one monotonic clock, not figures. Under X11 or Wayland (E2E_DRIVER).
source "$(dirname "$0")/a11y_desktop.sh"

a11y_desktop_start
keys_log=$A11Y_LOGS/keys.log
focus_log=$A11Y_LOGS/focus.log
a11y_start_listener focus "$focus_log"
a11y_start_key_listener "$keys_log" 0.5
a11y_desktop_reach_listener "$keys_log"
a11y_desktop_burst Tab 5 50
# Until the five Tabs are answered and acted on: round the four controls from START and on to
# RESET again.
for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
    [ "$(grep -c '^focus RESET' "$focus_log")" -ge 2 ] && break
    sleep 0.02
done
first_acted=$(awk '$1 == "focus" && $2 == "RESET" { print $3; exit }' "$focus_log")
fifth_answer=$(awk '$1 == "answered" && $2 == "Tab" { n++; if (n == 5) { print $3; exit } }' "$keys_log")
[ -n "$first_acted" ] || e2e_fail "the first Tab was not acted on: $(tr '\n' '|' <"$focus_log")"
e2e_log "first Tab acted on at $first_acted, fifth answered at $fifth_answer"
awk -v a="$first_acted" -v b="$fifth_answer" 'BEGIN { exit !(a < b) }' ||
    e2e_fail "the first Tab was acted on at $first_acted, after the fifth answer at $fifth_answer"
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0
