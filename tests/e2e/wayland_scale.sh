# On an output at scale 2 the window is exactly twice the size in pixels and drawn at that
# resolution, not stretched: its lines and fills are the scale-1 picture's pixels doubled exactly
# (a stretched picture blurs them), while its text differs from the doubled scale-1 text (a
# picture drawn at scale 1 and doubled would match it there too). The scale-1 picture comes from
# the same program on the same output set to scale 1. The pointer over the window takes the
# desktop's cursor theme and size (XCURSOR_THEME, XCURSOR_SIZE), at the window's scale.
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

differ() { "$E2E_PNG_PROBE" doubled "$E2E_WORK_DIR/scale1.png" "$E2E_WORK_DIR/scale2.png" "$@"; }
# The board's grid, empty: box borders and white fills only.
read -r gx gy _ <<<"$(sautelon_box_inside 56)"
read -r ex ey ew eh <<<"$(sautelon_box_inside 7)"
e2e_expect_eq "$(differ $((gx - 6)) $((gy - 6)) $((ex + ew - gx + 12)) $((ey + eh - gy + 12)))" 0 \
    "grid pixels that differ from the scale-1 grid doubled"
# The START button's label.
label=$(differ "$(sautelon_px_x 190)" "$(sautelon_px_y 14)" "$(sautelon_px_x 20)" \
    "$(sautelon_px_y 12)")
[ "$label" -gt 20 ] || e2e_fail "the text at scale 2 is the scale-1 text doubled ($label pixels differ)"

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
