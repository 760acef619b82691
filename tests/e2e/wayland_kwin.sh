# On kwin_wayland at scale 1.5 (nested in Xvfb), which names its preferred fractional scale only
# once a window exists: the board's buffers are 540 x 504 from the first frame and fill as many
# pixels of the output, and clicks land on the box under the pointer. Debian's kwin_wayland
# carries a file capability that a container may refuse to execute: the test runs a copy without
# it, which keeps the name kwin_wayland (kwin's own Qt platform plugin wants that name).
# kwin names 1 for a new surface before its output's 1.5: no buffer is made at 1 on the way.
# Then kscreen-doctor (which talks kde-output-management to kwin) sets the output's scale to
# 1.25 while the program runs: the board's next buffers are 450 x 420, it fills as many pixels,
# and clicks still land on the box under the pointer, and the system menu, drawn at 1.25 from
# its first buffer, closes at a click outside the program's windows. A replayed tour keeps its colours when the scale goes back to
# 1.5.
source "$(dirname "$0")/nested.sh"

mkdir -p "$E2E_WORK_DIR/kwin"
install -m 755 "$(command -v kwin_wayland)" "$E2E_WORK_DIR/kwin/kwin_wayland"
NESTED_NUMERATOR=3
NESTED_DENOMINATOR=2
e2e_start_bus
nested_start sautelon-kwin env DBUS_SESSION_BUS_ADDRESS="$E2E_BUS" \
    "$E2E_WORK_DIR/kwin/kwin_wayland" \
    --socket sautelon-kwin --width 640 --height 480 --scale 1.5 \
    --no-lockscreen --no-global-shortcuts
nested_start_program WAYLAND_DEBUG=1
nested_find_board 540 504
# The sizes of the buffers that the program made after the first N, one "WxH" a line.
buffers_after() {
    grep -o 'create_buffer(new id wl_buffer@[0-9]*, [0-9]*, [0-9]*, [0-9]*' \
        "$E2E_WORK_DIR/program.err" | awk -F', ' -v n="$1" 'NR > n { print $3 "x" $4 }'
}
sizes=$(buffers_after 0)
e2e_expect_eq "$(head -n 1 <<<"$sizes")" 540x504 "the first buffer"
! grep -qxE '720x672|360x336' <<<"$sizes" ||
    e2e_fail "a buffer at the scale 2 or 1: $(xargs <<<"$sizes")"

sautelon_click_box 19
sautelon_wait_box 19
e2e_expect_eq "$(sautelon_boxes_with_text | xargs)" 19 "boxes with text after a click on 19"
sautelon_click_box 42
sautelon_wait_box 42
sautelon_wait_box 19 empty

# Sets the output's scale to SCALE at run time, as the desktop's settings do.
kwin_set_scale() {
    env -i PATH=/usr/bin:/bin HOME="$E2E_WORK_DIR/home" XDG_RUNTIME_DIR="$NESTED_RUNTIME" \
        WAYLAND_DISPLAY="$WAYLAND_DISPLAY" DBUS_SESSION_BUS_ADDRESS="$E2E_BUS" \
        QT_QPA_PLATFORM=wayland kscreen-doctor "output.X11-0.scale.$1" \
        >"$E2E_WORK_DIR/kscreen-doctor.log" 2>&1 ||
        e2e_fail "kscreen-doctor failed (see $E2E_WORK_DIR/kscreen-doctor.log)"
}

e2e_log "the output's scale set to 1.25 at run time"
made=$(buffers_after 0 | wc -l)
kwin_set_scale 1.25
NESTED_NUMERATOR=5
NESTED_DENOMINATOR=4
nested_find_board 450 420
e2e_expect_eq "$(buffers_after "$made" | sort -u | xargs)" 450x420 "the buffers made at scale 1.25"
sautelon_wait_box 42
sautelon_click_box 7
sautelon_wait_box 7
sautelon_wait_box 42 empty
# The focus on a button, so that no caret changes the board while the menu is counted.
sautelon_click RESET
sautelon_wait_box 7 empty
made=$(buffers_after 0 | wc -l)
nested_check_menu_closes_outside
# The menu of 209 x 52 at scale 1: kwin names 1 for it until it is on the output.
! buffers_after "$made" | grep -qx 209x52 ||
    e2e_fail "a buffer of the menu at scale 1: $(buffers_after "$made" | xargs)"

e2e_log "a replay, then the output's scale set back to 1.5"
E2E_TIMEOUT=60
last=$("$E2E_TOOL" --order 19 | awk '{ print $64 }')
read -r lx ly _ <<<"$(sautelon_box_inside "$last")"
read -r fx fy _ <<<"$(sautelon_box_inside 19)"
sautelon_click START
e2e_expect_pixel board $((lx + 2)) $((ly + 2)) FF0000  # move 64: on pure red
first=$(e2e_pixel board $((fx + 2)) $((fy + 2)))
made=$(buffers_after 0 | wc -l)
kwin_set_scale 1.5
NESTED_NUMERATOR=3
NESTED_DENOMINATOR=2
nested_find_board 540 504
for _ in $(seq 200); do
    buffers_after "$made" | grep -qx 540x504 && break
    sleep 0.05
done
e2e_expect_eq "$(buffers_after "$made" | sort -u | xargs)" 540x504 "the buffers made at scale 1.5"
e2e_expect_eq "$(e2e_pixel board $((lx + 2)) $((ly + 2)))" FF0000 "move 64's box at scale 1.5"
e2e_expect_eq "$(e2e_pixel board $((fx + 2)) $((fy + 2)))" "$first" "move 1's box at scale 1.5"
xdotool key --window "$NESTED_OUTPUT" Escape
e2e_expect_exit 0
