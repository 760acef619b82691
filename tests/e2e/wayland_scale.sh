# On an output at scale 2 the window is exactly twice the size in pixels and drawn at that
# resolution, not stretched: its lines and fills are the scale-1 picture's pixels doubled exactly
# (a stretched picture blurs them), while its text differs from the doubled scale-1 text (a
# picture drawn at scale 1 and doubled would match it there too). The scale-1 picture comes from
# the same program on the same output set to scale 1.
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
