# Shift+F10, the desktop's context-menu key, opens the system menu on Wayland too; "a" then opens
# the About box over the board, and Escape closes it.
source "$(dirname "$0")/wayland.sh"

sautelon_start
e2e_key shift+F10
e2e_key a
e2e_wait_window "A propos de Sautelon" >/dev/null
e2e_key Escape
wl_wait_gone "A propos de Sautelon"
e2e_key alt+F4
e2e_expect_exit 0
