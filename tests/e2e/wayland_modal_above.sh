# On sway a click on the board while the About box is open gives the focus back to the About box
# (through xdg-activation, as the board is disabled): the About box stays active, the board does
# not take the click, Escape still closes the About box, and the board takes clicks again. Sway
# follows activation requests when told to (focus_on_window_activation smart; by default it only
# marks the window urgent). Sway 1.7 raises a floating window when a click lands on it, and an
# activation request only moves the focus: the About box, though the board's child
# (xdg_toplevel.set_parent), is above the board until the click, and the focus alone comes back.
source "$(dirname "$0")/wayland.sh"

about="A propos de Sautelon"
# The title of the focused window, and of the topmost floating one.
focused() { swaymsg -t get_tree | jq -r 'first(.. | objects | select(.focused? == true)) | .name'; }
topmost() { swaymsg -t get_tree | jq -r '[.. | objects | select(.type? == "workspace" and .name != "__i3_scratch")][0].floating_nodes[-1].name'; }
# Waits until the About box is focused.
expect_about_focused() {
    local i
    for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
        [ "$(focused)" = "$about" ] && return 0
        sleep 0.05
    done
    e2e_fail "$1: the focused window is '$(focused)'"
}

sautelon_start "focus_on_window_activation smart"
e2e_click "$SAUTELON_WINDOW" 180 320 3
e2e_expect_pixel "$SAUTELON_WINDOW" 200 358 $SAUTELON_FACE
e2e_click "$SAUTELON_WINDOW" 200 358  # the menu's second item, "A propos de Sautelon..."
e2e_wait_window "$about" >/dev/null
expect_about_focused "once opened"
e2e_expect_eq "$(topmost)" "$about" "the topmost window once the About box is open"

# Box 56, in the top left corner, lies outside the About box, which is centred on the board.
sautelon_click_box 56
expect_about_focused "after a click on the board"
! sautelon_box_has_text 56 || e2e_fail "the disabled board took the click"

e2e_key Escape
wl_wait_gone "$about"
sautelon_click_box 56
sautelon_wait_box 56
e2e_key Escape
e2e_expect_exit 0
