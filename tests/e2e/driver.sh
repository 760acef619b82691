# The desktop a scenario runs on, as E2E_DRIVER names it: x11 (Xvfb, driven with xdotool) or
# wayland (a private sway, see wayland.sh). A scenario written against the helpers of sautelon.sh
# and desktop_ping runs unchanged under either; CMakeLists.txt registers it once per driver.
case "${E2E_DRIVER:-x11}" in
    x11)
        source "$(dirname "${BASH_SOURCE[0]}")/sautelon.sh"
        # The desktop's liveness ping, answered within MS milliseconds (default 1000).
        desktop_ping() { e2e_ping "$SAUTELON_WINDOW" "${1:-1000}"; }
        ;;
    wayland)
        source "$(dirname "${BASH_SOURCE[0]}")/wayland.sh"
        desktop_ping() { wl_ping "${1:-1000}"; }
        ;;
    *)
        echo "E2E_DRIVER=$E2E_DRIVER names no driver (x11, wayland)" >&2
        exit 2
        ;;
esac
