# On kwin_wayland at scale 1.5 (nested in Xvfb), which names its preferred fractional scale only
# once a window exists: the board's buffers are 540 x 504 from the first frame and fill as many
# pixels of the output, and clicks land on the box under the pointer. Debian's kwin_wayland
# carries a file capability that a container may refuse to execute: the test runs a copy without
# it, which keeps the name kwin_wayland (kwin's own Qt platform plugin wants that name).
source "$(dirname "$0")/nested.sh"

mkdir -p "$E2E_WORK_DIR/kwin"
install -m 755 "$(command -v kwin_wayland)" "$E2E_WORK_DIR/kwin/kwin_wayland"
NESTED_NUMERATOR=3
NESTED_DENOMINATOR=2
nested_start_bus
nested_start sautelon-kwin env DBUS_SESSION_BUS_ADDRESS="$NESTED_BUS" \
    "$E2E_WORK_DIR/kwin/kwin_wayland" \
    --socket sautelon-kwin --width 640 --height 480 --scale 1.5 \
    --no-lockscreen --no-global-shortcuts
nested_start_program WAYLAND_DEBUG=1
nested_find_board 540 504
sizes=$(grep -o 'create_buffer(new id wl_buffer@[0-9]*, [0-9]*, [0-9]*, [0-9]*' \
    "$E2E_WORK_DIR/program.err" | awk -F', ' '{ print $3 "x" $4 }')
e2e_expect_eq "$(head -n 1 <<<"$sizes")" 540x504 "the first buffer"
! grep -qx 720x672 <<<"$sizes" || e2e_fail "a buffer at the integer scale 2: $(xargs <<<"$sizes")"

sautelon_click_box 19
sautelon_wait_box 19
e2e_expect_eq "$(sautelon_boxes_with_text | xargs)" 19 "boxes with text after a click on 19"
sautelon_click_box 42
sautelon_wait_box 42
sautelon_wait_box 19 empty
xdotool key --window "$NESTED_OUTPUT" Escape
e2e_expect_exit 0
