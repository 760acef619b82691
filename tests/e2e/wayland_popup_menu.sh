# The system menu is a popup of its own on Wayland: opened by a right click near the board's
# bottom edge it reaches beyond the window instead of being cut off; a click on its second item
# opens the About box; a click on the board outside it closes it and does nothing else.
source "$(dirname "$0")/wayland.sh"

# A point of the menu below the window's bottom edge (336): the menu opens at the click.
below_x=368
below_y=364
sautelon_start
outside=$(e2e_pixel "$SAUTELON_WINDOW" $below_x $below_y)
e2e_click "$SAUTELON_WINDOW" 180 320 3
e2e_expect_pixel "$SAUTELON_WINDOW" $below_x $below_y $SAUTELON_FACE
e2e_click "$SAUTELON_WINDOW" 200 358  # the second item, "A propos de Sautelon..."
e2e_wait_window "A propos de Sautelon" >/dev/null
e2e_key Escape
wl_wait_gone "A propos de Sautelon"

e2e_click "$SAUTELON_WINDOW" 180 320 3
e2e_expect_pixel "$SAUTELON_WINDOW" $below_x $below_y $SAUTELON_FACE
e2e_click "$SAUTELON_WINDOW" 20 300
e2e_expect_pixel "$SAUTELON_WINDOW" $below_x $below_y "$outside"
[ -z "$(wl_geometry "A propos de Sautelon")" ] || e2e_fail "a click outside the menu chose an item"
e2e_key Escape
e2e_expect_exit 0
