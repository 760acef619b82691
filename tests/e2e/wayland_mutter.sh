# On GNOME's mutter (nested in Xvfb, Wayland only): a click on the board while the About box is
# open gives the About box the keyboard back (mutter grants activation for a press's serial only);
# mutter draws no decorations for Wayland clients, and the program draws them through libdecor
# (nested_check_drawn_decorations).
source "$(dirname "$0")/nested.sh"

e2e_start_bus
nested_start sautelon-mutter env DBUS_SESSION_BUS_ADDRESS="$E2E_BUS" \
    mutter --nested --wayland --no-x11 --wayland-display=sautelon-mutter
nested_start_program WAYLAND_DEBUG=1  # the protocol on standard error
nested_find_board 360 336
nested_check_about_after_board_click
nested_check_drawn_decorations
