# On an output at scale 2 the window is exactly twice the size in pixels and drawn at that
# resolution, not stretched: its lines and fills are the scale-1 picture's pixels doubled exactly
# (a stretched picture blurs them), while its text differs from the doubled scale-1 text (a
# picture drawn at scale 1 and doubled would match it there too). The scale-1 picture comes from
# the same program on the same output set to scale 1. The pointer over the window takes the
# desktop's cursor theme and size (XCURSOR_THEME, XCURSOR_SIZE), at the window's scale.
# The output's scale changed while the program runs (sway has no fractional-scale protocol: the
# output's integer scale is what the program follows): from 1 to 2 its next buffers are 720 x 672
# with a buffer scale of 2, and the picture is drawn at scale 2 as above; back to 1 they are
# 360 x 336 again; clicks land on the box under the pointer throughout. The system menu open
# while the scale goes to 2 is drawn again at twice its size with the board, and still chooses
# "A propos de Sautelon..."; the About box then open while it goes back to 1 is, too.
# SAUTELON_SCALE=2 on the output at scale 1 makes the window twice the size in pixels, 720 x 672,
# drawn at scale 2 as above, and a click lands on the box under the pointer.
source "$(dirname "$0")/wayland.sh"

sautelon_start "output HEADLESS-1 scale 2"
e2e_expect_eq "$(wl_geometry Sautelon | cut -d' ' -f3,4)" "360 336" "logical size at scale 2"
e2e_window_png "$SAUTELON_WINDOW" "$E2E_WORK_DIR/scale2.png"
e2e_expect_eq "$("$E2E_PNG_PROBE" size "$E2E_WORK_DIR/scale2.png")" "720 672" "pixels at scale 2"
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0

swaymsg -q output HEADLESS-1 scale 1
wl_start_program
e2e_wait_window Sautelon >/dev/null
e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
e2e_window_png "$SAUTELON_WINDOW" "$E2E_WORK_DIR/scale1.png"
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0

differ() { "$E2E_PNG_PROBE" doubled "$E2E_WORK_DIR/scale1.png" "$@"; }
# The empty board in the PNG at scale 2 is drawn at that scale: the scale-1 picture doubled in
# its grid, not in its text.
expect_drawn_at_scale_2() {
    local gx gy ex ey ew eh label
    # The board's grid, empty: box borders and white fills only.
    read -r gx gy _ <<<"$(sautelon_box_inside 56)"
    read -r ex ey ew eh <<<"$(sautelon_box_inside 7)"
    e2e_expect_eq "$(differ "$1" $((gx - 6)) $((gy - 6)) $((ex + ew - gx + 12)) \
        $((ey + eh - gy + 12)))" 0 \
        "grid pixels of $(basename "$1") that differ from the scale-1 grid doubled"
    # The START button's label.
    label=$(differ "$1" "$(sautelon_px_x 190)" "$(sautelon_px_y 14)" "$(sautelon_px_x 20)" \
        "$(sautelon_px_y 12)")
    [ "$label" -gt 20 ] ||
        e2e_fail "the text of $(basename "$1") is the scale-1 text doubled ($label pixels differ)"
}
expect_drawn_at_scale_2 "$E2E_WORK_DIR/scale2.png"

e2e_log "the output's scale changed at run time"
swaymsg -q output HEADLESS-1 scale 1
wl_start_program WAYLAND_DEBUG=1
e2e_wait_window Sautelon >/dev/null
e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
e2e_expect_eq "$(wl_buffers_after 0 | sort -u | xargs)" 360x336 "the buffers at scale 1"
wl_change_scale 2 720x672
e2e_expect_eq "$(wl_geometry Sautelon | cut -d' ' -f3,4)" "360 336" "logical size at scale 2"
e2e_window_png "$SAUTELON_WINDOW" "$E2E_WORK_DIR/changed2.png"
e2e_expect_eq "$("$E2E_PNG_PROBE" size "$E2E_WORK_DIR/changed2.png")" "720 672" \
    "pixels after the change to scale 2"
expect_drawn_at_scale_2 "$E2E_WORK_DIR/changed2.png"
sautelon_click_box 19
sautelon_wait_box 19
wl_change_scale 1 360x336
sautelon_wait_box 19
sautelon_click_box 42
sautelon_wait_box 42
sautelon_wait_box 19 empty

e2e_log "the open system menu, then the About box, follow the scale with the board"
before=$(wl_buffers_after 0 | wc -l)
e2e_click "$SAUTELON_WINDOW" 180 320 3
e2e_expect_pixel "$SAUTELON_WINDOW" 200 358 $SAUTELON_FACE
# The menu's buffers come after the pointer's image over the board.
IFS=x read -r mw mh <<<"$(wl_buffers_after "$before" | tail -n 1)"
wl_change_scale 2 "$((mw * 2))x$((mh * 2)) 720x672"
e2e_click "$SAUTELON_WINDOW" 200 358  # the menu's second item, "A propos de Sautelon..."
e2e_wait_window "A propos de Sautelon" >/dev/null
read -r _ _ aw ah <<<"$(wl_geometry "A propos de Sautelon")"
wl_change_scale 1 "${aw}x${ah} 360x336"
e2e_key Escape
wl_wait_gone "A propos de Sautelon"
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0

e2e_log "SAUTELON_SCALE=2 on the output at scale 1"
swaymsg -q output HEADLESS-1 scale 1
wl_start_program SAUTELON_SCALE=2
e2e_wait_window Sautelon >/dev/null
e2e_expect_pixel "$SAUTELON_WINDOW" 6 6 $SAUTELON_FACE
e2e_expect_eq "$(wl_geometry Sautelon | cut -d' ' -f3,4)" "720 672" "the window's size with SAUTELON_SCALE=2"
e2e_window_png "$SAUTELON_WINDOW" "$E2E_WORK_DIR/given2.png"
expect_drawn_at_scale_2 "$E2E_WORK_DIR/given2.png"
# The board's boxes at twice their place: a click lands on the box under the pointer.
read -r bx by bw bh <<<"$(sautelon_box_inside 19)"
box_text() { e2e_count "$SAUTELON_WINDOW" $((2 * bx)) $((2 * by)) $((2 * bw)) $((2 * bh)) $SAUTELON_TEXT; }
e2e_click "$SAUTELON_WINDOW" $((2 * bx + bw)) $((2 * by + bh))
for _ in $(seq 100); do [ "$(box_text)" -gt 0 ] && break; sleep 0.05; done
[ "$(box_text)" -gt 0 ] || e2e_fail "a click on box 19 at SAUTELON_SCALE=2 did not choose it"
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0

e2e_log "the desktop's cursor at scale 2"
swaymsg -q output HEADLESS-1 scale 2
wl_start_program XCURSOR_THEME=Adwaita XCURSOR_SIZE=32 WAYLAND_DEBUG=1
e2e_wait_window Sautelon >/dev/null
e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
read -r gx gy _ <<<"$(wl_geometry Sautelon)"
swaymsg -q seat seat0 cursor set $((gx + 100)) $((gy + 100))
for _ in $(seq 100); do grep -q 'set_cursor(' "$E2E_WORK_DIR/program.err" && break; sleep 0.05; done
grep -qE 'create_buffer\(new id wl_buffer@[0-9]+, [0-9]+, 64, 64, 256' "$E2E_WORK_DIR/program.err" ||
    e2e_fail "no pointer image of 64 x 64 pixels (32 at scale 2)"
swaymsg -q seat seat0 cursor set 0 0
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0
