# The board window of Sautelon on a Wayland compositor nested in an Xvfb of the test's own (weston,
# kwin_wayland and mutter through their X11 backends): the compositor's output is an X window, whose
# pixels x11_probe reads and to which xdotool sends the pointer. A window is found on that output
# by its face colour; coordinates given to the helpers are the board's logical client
# coordinates, turned into the output's device pixels at the compositor's scale. Everything
# started here is ended by its pid when the script exits.
#
# Set by sautelon_add_wayland_test: E2E_PNG_PROBE.
source "$(dirname "${BASH_SOURCE[0]}")/sautelon.sh"

NESTED_RUNTIME=
NESTED_OUTPUT=     # the compositor's X window
NESTED_NUMERATOR=1  # the compositor's scale, as a fraction
NESTED_DENOMINATOR=1
NESTED_X=0  # the board's client area on the output, device pixels
NESTED_Y=0
SAUTELON_WINDOW=board

# device LENGTH: a logical length in the output's pixels.
nested_device() { echo $(($1 * NESTED_NUMERATOR / NESTED_DENOMINATOR)); }

# Starts Xvfb, then the compositor COMMAND... on the socket SOCKET of a private runtime folder,
# and waits until both its socket and its output window exist.
nested_start() {
    local socket=$1 i
    shift
    e2e_start_xvfb
    NESTED_RUNTIME="$E2E_WORK_DIR/run"
    rm -rf "$NESTED_RUNTIME"
    mkdir -m 700 "$NESTED_RUNTIME"
    mkdir -p "$E2E_WORK_DIR/home"
    env -i PATH=/usr/bin:/bin HOME="$E2E_WORK_DIR/home" DISPLAY="$DISPLAY" \
        XDG_RUNTIME_DIR="$NESTED_RUNTIME" "$@" >"$E2E_WORK_DIR/compositor.log" 2>&1 &
    E2E_PIDS+=($!)
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        NESTED_OUTPUT=$(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ { print $1; exit }')
        if [ -S "$NESTED_RUNTIME/$socket" ] && [ -n "$NESTED_OUTPUT" ]; then
            export WAYLAND_DISPLAY=$socket
            # The pointer off the output, so that its first move there enters it.
            xdotool mousemove 1020 764
            e2e_log "compositor on $socket, output $NESTED_OUTPUT"
            return 0
        fi
        sleep 0.02
    done
    e2e_fail "the compositor did not start (see $E2E_WORK_DIR/compositor.log)"
}

# Runs the program on the compositor with only the environment a desktop gives it (and the
# sanitizers' settings); further NAME=VALUE arguments are added to it.
nested_start_program() {
    local environment=(PATH=/usr/bin:/bin HOME="$E2E_WORK_DIR/home" LC_ALL=C.UTF-8
        XDG_RUNTIME_DIR="$NESTED_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_DISPLAY"
        "${E2E_SANITIZER_ENV[@]}")
    e2e_start env -i "${environment[@]}" "$@" "$E2E_PROGRAM"
}

nested_shot() { "$E2E_PROBE" png "$NESTED_OUTPUT" "$1"; }

# Waits until the board's face fills exactly W x H device pixels of the output, and keeps where.
nested_find_board() {
    local i x y w h
    for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
        nested_shot "$E2E_WORK_DIR/output.png"
        read -r x y w h <<<"$("$E2E_PNG_PROBE" box "$E2E_WORK_DIR/output.png" $SAUTELON_FACE)"
        if [ "$w $h" = "$1 $2" ]; then
            NESTED_X=$x
            NESTED_Y=$y
            e2e_log "board at $x,$y, $w x $h"
            return 0
        fi
        sleep 0.05
    done
    e2e_fail "the board does not fill $1 x $2 pixels (its face: $w x $h at $x,$y)"
}

# Pixels of the face colour on the whole output.
nested_face_pixels() {
    local size
    nested_shot "$E2E_WORK_DIR/face.png"
    size=$("$E2E_PNG_PROBE" size "$E2E_WORK_DIR/face.png")
    # shellcheck disable=SC2086
    "$E2E_PNG_PROBE" count "$E2E_WORK_DIR/face.png" 0 0 $size $SAUTELON_FACE
}

e2e_pixel() {
    nested_shot "$E2E_WORK_DIR/pixel.png"
    "$E2E_PNG_PROBE" pixel "$E2E_WORK_DIR/pixel.png" $((NESTED_X + $(nested_device "$2"))) \
        $((NESTED_Y + $(nested_device "$3")))
}

e2e_expect_pixel() {
    local i
    for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
        [ "$(e2e_pixel "$1" "$2" "$3")" = "$4" ] && return 0
        sleep 0.05
    done
    e2e_fail "pixel $2,$3 of window $1 is not $4"
}

e2e_count() {
    nested_shot "$E2E_WORK_DIR/count.png"
    "$E2E_PNG_PROBE" count "$E2E_WORK_DIR/count.png" $((NESTED_X + $(nested_device "$2"))) \
        $((NESTED_Y + $(nested_device "$3"))) "$(nested_device "$4")" "$(nested_device "$5")" "$6"
}

e2e_window_png() { nested_shot "$2"; }

# The output's corner farthest from the board, "X Y" in its pixels: off every window.
nested_away() {
    local x=4 y=4
    [ "$NESTED_X" -gt 200 ] || x=$(($(xwininfo -id "$NESTED_OUTPUT" | awk '/Width:/ { print $2 }') - 4))
    [ "$NESTED_Y" -gt 200 ] || y=$(($(xwininfo -id "$NESTED_OUTPUT" | awk '/Height:/ { print $2 }') - 4))
    echo "$x $y"
}

# A click, then the pointer is taken off every window: a compositor may draw it into the output,
# where it would pass for a box's text.
e2e_click() {
    local away
    away=$(nested_away)
    # shellcheck disable=SC2086
    xdotool mousemove --window "$NESTED_OUTPUT" $((NESTED_X + $(nested_device "$2"))) \
        $((NESTED_Y + $(nested_device "$3"))) click "${4:-1}" \
        mousemove --window "$NESTED_OUTPUT" $away
}

# A click on the output off every window.
nested_click_away() {
    # shellcheck disable=SC2046
    xdotool mousemove --window "$NESTED_OUTPUT" $(nested_away) click 1
}

# nested_wait_faces more|other|same COUNT: waits until the output's face pixels are more than
# COUNT, not COUNT, or COUNT, and prints their number then (or the last one).
nested_wait_faces() {
    local faces i
    for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
        faces=$(nested_face_pixels)
        case $1 in
            more) [ "$faces" -gt "$2" ] && break ;;
            other) [ "$faces" -ne "$2" ] && break ;;
            same) [ "$faces" -eq "$2" ] && break ;;
        esac
        sleep 0.05
    done
    echo "$faces"
}

# The system menu opened by a right click on the board: a grabbed popup, it closes at a click
# outside every window of the program without choosing anything (the protocol, on the
# program's standard error through WAYLAND_DEBUG, shows the grab and the compositor's
# popup_done), and the board takes clicks again.
nested_check_menu_closes_outside() {
    local board_face faces
    board_face=$(nested_face_pixels)
    e2e_log "the system menu, closed by a click outside"
    e2e_click board 180 300 3
    faces=$(nested_wait_faces more "$board_face")
    [ "$faces" -gt "$board_face" ] || e2e_fail "no menu opened"
    nested_click_away
    faces=$(nested_wait_faces same "$board_face")
    e2e_expect_eq "$faces" "$board_face" "face pixels once the menu is gone"
    grep -qE 'xdg_popup@[0-9]+\.grab\(wl_seat@' "$E2E_WORK_DIR/program.err" ||
        e2e_fail "the menu took no grab"
    grep -qE 'xdg_popup@[0-9]+\.popup_done\(\)' "$E2E_WORK_DIR/program.err" ||
        e2e_fail "the compositor did not take the menu down"
    sautelon_click_box 19
    sautelon_wait_box 19
}

# nested_keyboard_after LINE: the surface that the keyboard last entered after line LINE of the
# program's standard error, which shows the protocol (WAYLAND_DEBUG): "wl_surface@N", or nothing
# when it entered none since or left it.
nested_keyboard_after() {
    tail -n +"$1" "$E2E_WORK_DIR/program.err" | awk '
        match($0, /wl_keyboard@[0-9]+\.enter\([0-9]+, wl_surface@[0-9]+/) {
            surface = substr($0, RSTART, RLENGTH); sub(/.*, /, "", surface)
        }
        /wl_keyboard@[0-9]+\.leave/ { surface = "" }
        END { print surface }'
}

# nested_wait_keyboard LINE SURFACE WHEN: fails unless the keyboard comes to SURFACE after line
# LINE (nested_keyboard_after).
nested_wait_keyboard() {
    local i
    for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
        [ "$(nested_keyboard_after "$1")" = "$2" ] && return 0
        sleep 0.05
    done
    e2e_fail "$3: the keyboard is on '$(nested_keyboard_after "$1")', not on $2"
}

# The About box, opened from the system menu, keeps the keyboard after a click on the board
# outside it: the board is disabled, and the click gives the About box the focus back through an
# activation token, which must name the click's press (a compositor may refuse the serial of a
# release). Escape then closes the About box, and the board takes clicks again.
nested_check_about_after_board_click() {
    local board_face faces about line
    e2e_log "a click on the board while the About box is open"
    board_face=$(nested_face_pixels)
    e2e_click board 180 300 3
    faces=$(nested_wait_faces more "$board_face")
    [ "$faces" -gt "$board_face" ] || e2e_fail "no menu opened"
    xdotool key a
    faces=$(nested_wait_faces other "$board_face")
    [ "$faces" -ne "$board_face" ] || e2e_fail "the About box is not shown"
    about=$(awk '/get_xdg_surface\(/ { sub(/.*, /, ""); sub(/\).*/, ""); surface = $0 }
        /set_title\("A propos de Sautelon"\)/ { print surface; exit }' "$E2E_WORK_DIR/program.err")
    nested_wait_keyboard 1 "$about" "once the About box is open"
    # Box 56, in the top left corner, lies outside the About box, which is centred on the board.
    line=$(wc -l <"$E2E_WORK_DIR/program.err")
    sautelon_click_box 56
    nested_wait_keyboard "$line" "$about" "after a click on the board"
    xdotool key Escape
    faces=$(nested_wait_faces same "$board_face")
    e2e_expect_eq "$faces" "$board_face" "face pixels after Escape (the About box had no keyboard)"
    sautelon_click_box 56
    sautelon_wait_box 56
}

# The board with decorations that the program draws itself through libdecor (weston, GNOME): a
# title bar above the client area; its greyed-out maximise button leaves the board as it is;
# the board takes clicks where they land; the system menu closes at a click outside
# (nested_check_menu_closes_outside); the title bar's close button ends the program with
# status 0.
nested_check_drawn_decorations() {
    local title background title_height button placed
    nested_find_board 360 336

    # One colour from just above the client area up to the title bar's top edge.
    title=$(e2e_pixel board 3 -2)
    nested_shot "$E2E_WORK_DIR/output.png"
    # shellcheck disable=SC2046
    background=$("$E2E_PNG_PROBE" pixel "$E2E_WORK_DIR/output.png" $(nested_away))
    [ "$title" != $SAUTELON_FACE ] && [ "$title" != "$background" ] ||
        e2e_fail "no title bar drawn above the board ($title)"
    title_height=2
    while [ "$title_height" -lt 60 ] && [ "$(e2e_pixel board 3 $((-title_height - 1)))" = "$title" ]; do
        title_height=$((title_height + 1))
    done
    e2e_log "title bar of $title_height pixels"
    [ "$title_height" -ge 16 ] || e2e_fail "a title bar of $title_height pixels"

    # The maximise button, second from the right: libdecor's buttons are as wide as the title
    # bar is high, and 8 pixels more.
    button=$((title_height + 8))
    placed="$NESTED_X $NESTED_Y"
    e2e_click board $((360 - button - button / 2)) $((-title_height / 2))
    sautelon_click_box 19
    sautelon_wait_box 19
    nested_find_board 360 336
    e2e_expect_eq "$NESTED_X $NESTED_Y" "$placed" "the board's place after a click on maximise"
    sautelon_click RESET
    sautelon_wait_box 19 empty

    nested_check_menu_closes_outside

    e2e_log "the title bar's close button"
    e2e_click board $((360 - title_height / 2)) $((-title_height / 2))
    e2e_expect_exit 0
}
