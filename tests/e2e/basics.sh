# A person's first minutes with the program: the board comes up as a client area of 360 x 336
# with 64 empty white boxes, the three buttons' words and the check box, a click chooses a square
# and typing reaches its box, RESET empties the board, the About box opens over the board from the
# system menu by the mouse (a right click on the background; Alt+Space under Wine) and by
# Alt+Space, keeps the board from taking clicks and closes with Escape while the board keeps its
# state, Tab to the check box and Space ticking it, and Alt+F4 ending the program with status 0
# and nothing printed. On Wayland, the window also comes up with the compositor's decorations at
# its exact size, and a key held down repeats; under Wine, the system holds the About box's icon,
# lines and button, and the board disabled beneath it.
source "$(dirname "$0")/driver.sh"

sautelon_start
if [ "$E2E_DRIVER" = wayland ]; then
    node=$(wl_node Sautelon)
    e2e_expect_eq "$(jq -r .app_id <<<"$node")" sautelon "application id"
    e2e_expect_eq "$(jq -r '"\(.window_rect.width)x\(.window_rect.height)"' <<<"$node")" 360x336 \
        "client size"
    e2e_expect_eq "$(jq -r .type <<<"$node")" floating_con "kind of window (fixed size: floating)"
    e2e_expect_eq "$(jq -r .border <<<"$node")" normal "decorations drawn by the compositor"
fi

# The first frame, from one picture of the client area.
first=$E2E_WORK_DIR/first.png
e2e_window_png "$SAUTELON_WINDOW" "$first"
e2e_expect_eq "$("$E2E_PNG_PROBE" size "$first")" "360 336" "client size"
read -r _ _ w h <<<"$(sautelon_box_inside 0)"
# shellcheck disable=SC2046
not_white=$("$E2E_PNG_PROBE" counts "$first" $SAUTELON_WHITE $(sautelon_boxes_inside) |
    awk -v all=$((w * h)) '$1 != all { print NR - 1 }' | xargs)
[ -z "$not_white" ] || e2e_fail "the boxes of squares $not_white are not white inside"
# What holds a pixel of a colour: a band across the middle of each button, where its word is, the
# check box's label and its square.
while read -r what x y w h colour; do
    [ "$("$E2E_PNG_PROBE" count "$first" "$x" "$y" "$w" "$h" "$colour")" -gt 0 ] ||
        e2e_fail "no $colour in the $what (see $first)"
done <<EOF
START $(($(sautelon_px_x 200) - 20)) $(($(sautelon_px_y 20) - 4)) 40 9 $SAUTELON_TEXT
RESET $(($(sautelon_px_x 200) - 20)) $(($(sautelon_px_y 55) - 4)) 40 9 $SAUTELON_TEXT
PROGRESS $(($(sautelon_px_x 200) - 20)) $(($(sautelon_px_y 90) - 4)) 40 9 $SAUTELON_TEXT
label $(($(sautelon_px_x 175) + 20)) $(($(sautelon_px_y 135) - 4)) 40 9 $SAUTELON_TEXT
check-box $(($(sautelon_px_x 175) + 2)) $(($(sautelon_px_y 125) + 10)) 9 13 $SAUTELON_WHITE
EOF

box_text() {
    # shellcheck disable=SC2046
    e2e_count "$SAUTELON_WINDOW" $(sautelon_box_inside 19) $SAUTELON_TEXT
}
sautelon_click_box 19
sautelon_wait_box 19
e2e_expect_eq "$(sautelon_boxes_with_text | xargs)" 19 "boxes with text after a click on 19"
one=$(box_text)
e2e_type "x"
for _ in $(seq 100); do [ "$(box_text)" -gt "$one" ] && break; sleep 0.05; done
[ "$(box_text)" -gt "$one" ] || e2e_fail "typing did not reach the box"
if [ "$E2E_DRIVER" = wayland ]; then
    # A key held down repeats at the compositor's rate (sway's: 25 a second after 600 ms):
    # BackSpace held for 1.3 s erases the "x" and the "1", where a single press would leave the "1".
    wtype -P BackSpace -s 1300 -p BackSpace
    for _ in $(seq 100); do [ "$(box_text)" -lt "$one" ] && break; sleep 0.05; done
    [ "$(box_text)" -lt "$one" ] || e2e_fail "BackSpace held down did not repeat"
fi
sautelon_click RESET
sautelon_wait_box 19 empty
e2e_expect_eq "$(sautelon_boxes_with_text | wc -l)" 0 "boxes with text after RESET"

about() {
    desktop_choose_about
    e2e_wait_window "A propos de Sautelon" >/dev/null
    if [ "$E2E_DRIVER" = wayland ]; then
        e2e_expect_eq "$(wl_node "A propos de Sautelon" | jq -r .type)" floating_con "About box kind"
    fi
    if [ "$E2E_DRIVER" = wine ]; then
        # The About box's controls as the system holds them, and the board disabled meanwhile.
        local expected=($'Static\t<icon>' $'Static\tSautelon version 1.0' $'Static\t?*'
            $'Button\tOK')
        local seen i
        mapfile -t seen < <(wine_probe children "A propos de Sautelon")
        e2e_expect_eq "${#seen[@]}" ${#expected[@]} "controls of the About box"
        for ((i = 0; i < ${#expected[@]}; i++)); do
            # shellcheck disable=SC2053  # the expected line is a pattern
            [[ ${seen[i]} == ${expected[i]} ]] ||
                e2e_fail "control $i of the About box is '${seen[i]}', not '${expected[i]}'"
        done
        e2e_expect_eq "$(wine_probe enabled Sautelon)" 0 "the board enabled under the About box"
    fi
    # The board, below the About box, takes no click meanwhile. (On sway the click would also give
    # the board the keyboard focus, and the Escape below would not reach the About box.)
    [ "$E2E_DRIVER" = wayland ] || sautelon_click_box 3
    e2e_key Escape
    desktop_wait_gone "A propos de Sautelon"
}
e2e_log "About box by the mouse"
desktop_menu_by_mouse
about
e2e_log "About box by Alt+Space"
e2e_key alt+space
about
e2e_expect_eq "$(sautelon_boxes_with_text | wc -l)" 0 "boxes with text after the About boxes"

# The white inside the check box's square (13 pixels wide at the left of the control, vertically
# centred, away from the focus frame around the label), which the tick covers: in black on the
# classic look, antialiased on a themed one.
check_white() {
    e2e_count "$SAUTELON_WINDOW" $(($(sautelon_px_x 175) + 2)) $(($(sautelon_px_y 125) + 10)) 9 13 \
        FFFFFF
}
unticked=$(check_white)
e2e_key Tab Tab  # from RESET to PROGRESS, then to the check box
e2e_key space
for _ in $(seq 250); do [ "$(check_white)" -lt "$unticked" ] && break; sleep 0.02; done
[ "$(check_white)" -lt "$unticked" ] || e2e_fail "Space on the check box did not tick it"

e2e_key alt+F4
e2e_expect_exit 0
e2e_expect_eq "$(cat "$E2E_WORK_DIR/program.err")" "" "the program's messages"
