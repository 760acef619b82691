# On a compositor that draws no decorations (sway with its decoration global hidden by the
# proxy), the program draws its own through libdecor: a title bar above the client area, which
# the compositor then leaves alone; the board under it takes clicks and keys where they land, and
# the title bar's close button ends the program with status 0.
source "$(dirname "$0")/wayland.sh"

wl_start_sway
wl_start_proxy zxdg_decoration_manager_v1
wl_start_program
e2e_wait_window Sautelon >/dev/null
for _ in $(seq 100); do
    node=$(wl_node Sautelon)
    [ "$(jq -r .window_rect.height <<<"$node")" -gt 336 ] && [ "$(jq -r .border <<<"$node")" = csd ] &&
        break
    sleep 0.05
done
e2e_expect_eq "$(jq -r .border <<<"$node")" csd "decorations drawn by the client"
e2e_expect_eq "$(jq -r .window_rect.width <<<"$node")" 360 "window width"
WL_TITLE_HEIGHT=$(($(jq -r .window_rect.height <<<"$node") - 336))
[ "$WL_TITLE_HEIGHT" -ge 16 ] || e2e_fail "no title bar above the client area ($WL_TITLE_HEIGHT)"
e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
title=$(e2e_pixel "$SAUTELON_WINDOW" 3 $((-WL_TITLE_HEIGHT / 2)))
[ "$title" != $SAUTELON_FACE ] && [ "$title" != "$(e2e_pixel "$SAUTELON_WINDOW" 3 -200)" ] ||
    e2e_fail "the title bar is neither drawn nor distinct from the board ($title)"

sautelon_click_box 19
sautelon_wait_box 19
e2e_expect_eq "$(sautelon_boxes_with_text | xargs)" 19 "boxes with text after a click on 19"
sautelon_click RESET
sautelon_wait_box 19 empty

# The close button sits at the right end of the title bar.
e2e_click "$SAUTELON_WINDOW" $((360 - WL_TITLE_HEIGHT / 2)) $((-WL_TITLE_HEIGHT / 2))
e2e_expect_exit 0
