# The live display from square 50 (E2E_LIVE_SQUARE; 40 under the sanitizers) holds the program for
# a few seconds and repaints a quarter of a million boxes, during which it still answers the
# desktop's ping; the boxes seen showing text meanwhile are, each time they change, the boxes of
# one step of the search that sautelon-tour traces, in the trace's order, and in the end all 64
# boxes show their move number. Run again, it holds the clicks and keys given meanwhile and
# handles them in order once it is over: a click on square 3, one on square 5 and an "x" leave
# square 5 chosen, with the "x" in its box. PROGRESS then replays the last tour, the one from the
# first square, which a close request ends at once.
source "$(dirname "$0")/driver.sh"

# The boxes showing text before the search's first step and after each one, as
# sautelon_watch_boxes prints them.
search_steps() {
    "$E2E_TOOL" --trace "$1" | awk -v start="$1" '
        function put(n, digit) { shown = substr(shown, 1, n) digit substr(shown, n + 2) }
        BEGIN { for (n = 0; n < 64; n++) shown = shown "0"; put(start, 1); print shown }
        $1 == "show" { put($2, 1); print shown }
        $1 == "clear" { put($2, 0); print shown }'
}

sautelon_start
text_in() {
    # shellcheck disable=SC2046
    e2e_count "$SAUTELON_WINDOW" $(sautelon_box_inside "$1") $SAUTELON_TEXT
}
square=${E2E_LIVE_SQUARE:-50}
search_steps "$square" >"$E2E_WORK_DIR/steps.txt"
sautelon_click_box "$square"
sautelon_wait_box "$square"
one=$(text_in "$square")  # a "1" alone
sautelon_click LIVE
sautelon_watch_boxes 120000 >"$E2E_WORK_DIR/seen.txt" &
watcher=$!
E2E_PIDS+=($watcher)
sautelon_click START
desktop_ping 1000

E2E_TIMEOUT=60
wait "$watcher" || e2e_fail "not all boxes were seen showing text (see $E2E_WORK_DIR/seen.txt)"
e2e_expect_eq "$(sautelon_boxes_with_text | wc -l)" 64 "boxes with text after the search"
# Each line seen must be a step after the one the line before it matched.
unmatched=$(awk 'NR == FNR { seen[++n] = $0; next }
    matched < n && $0 == seen[matched + 1] { matched++ }
    END { if (matched < n) print matched + 1 }' "$E2E_WORK_DIR/seen.txt" "$E2E_WORK_DIR/steps.txt")
[ -z "$unmatched" ] ||
    e2e_fail "line $unmatched of $E2E_WORK_DIR/seen.txt is no later step of the search"
e2e_log "$(wc -l <"$E2E_WORK_DIR/seen.txt") steps of $(wc -l <"$E2E_WORK_DIR/steps.txt") seen"

e2e_log "input during the live display"
sautelon_click START
sautelon_click_box 3
sautelon_click_box 5
e2e_type "x"
# Still searching: the clicks wait (a handled click would leave one box with text).
[ "$(sautelon_boxes_with_text | wc -l)" -gt 1 ] || e2e_fail "the clicks did not wait for the search"
for ((i = 0; i < 120; i++)); do
    [ "$(sautelon_boxes_with_text | xargs)" = 5 ] && break
    sleep 0.2
done
e2e_expect_eq "$(sautelon_boxes_with_text | xargs)" 5 "boxes with text after the held input"
# The key comes after the click that chose 5, and may reach the box a little after it.
for ((i = 0; i < 50; i++)); do
    [ "$(text_in 5)" -gt "$one" ] && break
    sleep 0.1
done
[ "$(text_in 5)" -gt "$one" ] || e2e_fail "the x typed during the live display is not in box 5"

e2e_log "PROGRESS replays the last tour"
read -r first_x first_y _ <<<"$(sautelon_box_inside "$square")"
second=$("$E2E_TOOL" --order "$square" | awk '{ print $2 }')
read -r second_x second_y _ <<<"$(sautelon_box_inside "$second")"
sautelon_click PROGRESS
e2e_expect_pixel "$SAUTELON_WINDOW" "$first_x" "$first_y" 003700  # on move 1's colour
e2e_expect_pixel "$SAUTELON_WINDOW" "$second_x" "$second_y" 004100  # move 2's, a pause later
e2e_close "$SAUTELON_WINDOW"  # during the replay's pauses
e2e_expect_exit 0
