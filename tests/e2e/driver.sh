# The desktop a scenario runs on, as E2E_DRIVER names it: x11 (Xvfb, driven with xdotool) or
# wayland (a private sway, see wayland.sh). A scenario written against the helpers of sautelon.sh
# and desktop_ping and desktop_wait_gone runs unchanged under either (what only one desktop has,
# such as the compositor's tree, is checked where E2E_DRIVER says so); CMakeLists.txt registers it
# once per driver.
E2E_DRIVER=${E2E_DRIVER:-x11}
case "$E2E_DRIVER" in
    x11)
        source "$(dirname "${BASH_SOURCE[0]}")/sautelon.sh"
        # The desktop's liveness ping, answered within MS milliseconds (default 1000).
        desktop_ping() { e2e_ping "$SAUTELON_WINDOW" "${1:-1000}"; }
        # Waits until no window titled TITLE is shown.
        desktop_wait_gone() {
            local i
            for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
                xdotool search --onlyvisible --name "^$1\$" >/dev/null || return 0
                sleep 0.02
            done
            e2e_fail "the window '$1' is still shown"
        }
        ;;
    wayland)
        source "$(dirname "${BASH_SOURCE[0]}")/wayland.sh"
        desktop_ping() { wl_ping "${1:-1000}"; }
        desktop_wait_gone() { wl_wait_gone "$1"; }
        ;;
    *)
        echo "E2E_DRIVER=$E2E_DRIVER names no driver (x11, wayland)" >&2
        exit 2
        ;;
esac
