# The desktop a scenario runs on, as E2E_DRIVER names it: x11 (Xvfb, driven with xdotool),
# wayland (a private sway, see wayland.sh) or wine (the Windows program under Wine on Xvfb, see
# wine.sh). A scenario written against the helpers of sautelon.sh and the desktop_ ones here runs
# unchanged under each (what only one desktop has, such as the compositor's tree, is checked where
# E2E_DRIVER says so); CMakeLists.txt registers it once per driver.
E2E_DRIVER=${E2E_DRIVER:-x11}

# Waits until no window titled TITLE is shown on the X server.
x11_wait_gone() {
    local i
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null || return 0
        sleep 0.02
    done
    e2e_fail "the window '$1' is still shown"
}

# desktop_ping [MS]: the desktop's liveness ping, answered within MS milliseconds (default 1000).
# desktop_wait_gone TITLE: waits until no window titled TITLE is shown.
# desktop_menu_by_mouse: opens the board's system menu the way the desktop gives the mouse, a right
# click on the background below the board; under Wine, which opens none there and whose window
# manager's frame has a menu of its own, Alt+Space.
# desktop_choose_about: chooses the About item of the open system menu by its letter; under Wine,
# whose own About Wine item comes first with the same letter, as the menu's last item.
case "$E2E_DRIVER" in
    x11)
        source "$(dirname "${BASH_SOURCE[0]}")/sautelon.sh"
        desktop_ping() { e2e_ping "$SAUTELON_WINDOW" "${1:-1000}"; }
        desktop_wait_gone() { x11_wait_gone "$1"; }
        desktop_menu_by_mouse() { e2e_click "$SAUTELON_WINDOW" 180 320 3; }
        desktop_choose_about() { e2e_key a; }
        ;;
    wayland)
        source "$(dirname "${BASH_SOURCE[0]}")/wayland.sh"
        desktop_ping() { wl_ping "${1:-1000}"; }
        desktop_wait_gone() { wl_wait_gone "$1"; }
        desktop_menu_by_mouse() { e2e_click "$SAUTELON_WINDOW" 180 320 3; }
        desktop_choose_about() { e2e_key a; }
        ;;
    wine)
        source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
        desktop_ping() { e2e_ping "$SAUTELON_WINDOW" "${1:-1000}"; }
        desktop_wait_gone() { x11_wait_gone "$1"; }
        desktop_menu_by_mouse() { e2e_key alt+space; }
        desktop_choose_about() { e2e_key Up Return; }
        ;;
    *)
        echo "E2E_DRIVER=$E2E_DRIVER names no driver (x11, wayland, wine)" >&2
        exit 2
        ;;
esac
