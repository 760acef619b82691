# A screen reader's keystroke listener that takes half a second to answer each key: the program
# acts on each key as soon as its answer comes, not once the listener has answered every key of a
# burst. Five Tabs typed 50 ms apart: the focus has left START for RESET (the first Tab acted on)
# before the listener has answered the fifth press. Times are the order of the logs' events on
# the machine's one monotonic clock, not figures.
source "$(dirname "$0")/sautelon.sh"
source "$(dirname "$0")/a11y_lib.sh"

e2e_start_xvfb
a11y_start_session_bus
a11y_start_launcher
e2e_start "$E2E_PROGRAM"
SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
keys_log=$E2E_WORK_DIR/keys.log
focus_log=$E2E_WORK_DIR/focus.log
a11y_start_listener focus "$focus_log"
a11y_start_key_listener "$keys_log" 0.5
# The bridge hears of the listener before the burst: Shift, which does nothing in the program,
# is pressed until the listener has answered it.
for ((i = 0; i < E2E_TIMEOUT * 2; i++)); do
    e2e_key Shift_L
    sleep 0.5
    grep -q '^answered' "$keys_log" && break
done
xdotool key --delay 50 Tab Tab Tab Tab Tab
# Until the five Tabs are answered and acted on: the focus has moved five times from START.
for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
    [ "$(grep -c '^focus' "$focus_log")" -ge 6 ] && break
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
