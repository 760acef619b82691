# On GNOME's mutter (nested in Xvfb, Wayland only), which draws no decorations for Wayland
# clients, the program draws them through libdecor (nested_check_drawn_decorations).
source "$(dirname "$0")/nested.sh"

e2e_start_bus
nested_start sautelon-mutter env DBUS_SESSION_BUS_ADDRESS="$E2E_BUS" \
    mutter --nested --wayland --no-x11 --wayland-display=sautelon-mutter
nested_start_program WAYLAND_DEBUG=1  # the protocol on standard error
nested_check_drawn_decorations
