# The board window of Sautelon on a Wayland compositor: sway, headless, started by the test with a
# private runtime folder. Sway refuses to run as root, so under root it and the program run as
# the unprivileged user 65534, from a world-readable copy of the program; everything started here
# is ended by its pid when the script exits. The helpers of sautelon.sh keep their names and
# meaning; a window is named by its title, and its pixels are read from grim's screenshots.
#
# Set by sautelon_add_wayland_test: E2E_WAYLAND_SEAT (the seat tool), E2E_WAYLAND_PROXY (the
# proxy that pings and fails on a signal), E2E_PNG_PROBE.
source "$(dirname "${BASH_SOURCE[0]}")/sautelon.sh"

WL_DIR=
WL_COMPOSITOR=  # sway's socket; WAYLAND_DISPLAY may name the proxy's
WL_AS=()  # the prefix that runs a command as the unprivileged user
SAUTELON_WINDOW=Sautelon
unset DISPLAY

wl_cleanup() {
    e2e_cleanup
    [ -z "$WL_DIR" ] || rm -rf "$WL_DIR"
}
trap wl_cleanup EXIT

# Starts sway on one headless output of 1024 x 768 with the extra configuration lines given, and
# gives its seat a pointer and a keyboard.
wl_start_sway() {
    local i line
    WL_DIR=$(mktemp -d /tmp/sautelon-wayland.XXXXXX)
    chmod 755 "$WL_DIR"
    mkdir -m 700 "$WL_DIR/run" "$WL_DIR/home"
    install -m 755 "$E2E_WAYLAND_PROXY" "$WL_DIR/wayland_proxy"
    if [ "$(id -u)" -eq 0 ]; then
        chown 65534:65534 "$WL_DIR/run" "$WL_DIR/home"
        WL_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    {
        echo "output HEADLESS-1 resolution 1024x768 position 0 0"
        echo "focus_follows_mouse no"
        for line in "$@"; do echo "$line"; done
    } >"$WL_DIR/config"
    chmod 644 "$WL_DIR/config"
    env -i PATH=/usr/bin:/bin HOME="$WL_DIR/home" XDG_RUNTIME_DIR="$WL_DIR/run" \
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        "${WL_AS[@]}" sway -c "$WL_DIR/config" >"$E2E_WORK_DIR/sway.log" 2>&1 &
    E2E_PIDS+=($!)
    export XDG_RUNTIME_DIR="$WL_DIR/run"
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        SWAYSOCK=$(find "$XDG_RUNTIME_DIR" -name 'sway-ipc.*.sock' 2>/dev/null | head -n 1)
        WAYLAND_DISPLAY=$(find "$XDG_RUNTIME_DIR" -name 'wayland-*' -type s -printf '%f\n' \
            2>/dev/null | head -n 1)
        if [ -n "$SWAYSOCK" ] && [ -n "$WAYLAND_DISPLAY" ] &&
            SWAYSOCK=$SWAYSOCK swaymsg -t get_version >/dev/null 2>&1
        then
            export SWAYSOCK WAYLAND_DISPLAY
            WL_COMPOSITOR=$WAYLAND_DISPLAY
            e2e_log "sway on $WAYLAND_DISPLAY"
            "$E2E_WAYLAND_SEAT" >"$E2E_WORK_DIR/seat.out" 2>&1 &
            E2E_PIDS+=($!)
            for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
                if grep -qx ready "$E2E_WORK_DIR/seat.out"; then
                    swaymsg -q seat seat0 cursor set 0 0  # away from where windows open
                    return 0
                fi
                sleep 0.02
            done
            e2e_fail "the seat's devices were not made (see $E2E_WORK_DIR/seat.out)"
        fi
        sleep 0.02
    done
    e2e_fail "sway did not start (see $E2E_WORK_DIR/sway.log)"
}

# Runs the program as the compositor's user, with only the environment a desktop gives it (and
# the sanitizers' settings); further NAME=VALUE arguments are added to it.
wl_start_program() {
    local supp environment=(PATH=/usr/bin:/bin HOME="$WL_DIR/home" LC_ALL=C.UTF-8
        XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY="$WAYLAND_DISPLAY")
    # The program's folder and, beside it as in the build, its library folder (the accessibility
    # module).
    install -D -m 755 "$E2E_PROGRAM" "$WL_DIR/bin/sautelon"
    [ ! -d "$(dirname "$E2E_PROGRAM")/../lib" ] || cp -r "$(dirname "$E2E_PROGRAM")/../lib" "$WL_DIR/"
    chmod -R a+rX "$WL_DIR/bin" "$WL_DIR/lib" 2>/dev/null || true
    [ -z "${ASAN_OPTIONS:-}" ] || environment+=("ASAN_OPTIONS=$ASAN_OPTIONS")
    [ -z "${UBSAN_OPTIONS:-}" ] || environment+=("UBSAN_OPTIONS=$UBSAN_OPTIONS")
    if [ -n "${LSAN_OPTIONS:-}" ]; then
        # The suppressions file, copied where the unprivileged user can read it.
        local option options=()
        IFS=: read -ra options <<<"$LSAN_OPTIONS"
        for option in "${options[@]}"; do
            if [[ $option == suppressions=* ]]; then
                install -m 644 "${option#suppressions=}" "$WL_DIR/lsan.supp"
                option=suppressions=$WL_DIR/lsan.supp
            fi
            supp=${supp:+$supp:}$option
        done
        environment+=("LSAN_OPTIONS=$supp")
    fi
    env -i "${environment[@]}" "$@" "${WL_AS[@]}" "$WL_DIR/bin/sautelon" \
        >"$E2E_WORK_DIR/program.out" 2>"$E2E_WORK_DIR/program.err" </dev/null &
    E2E_PROGRAM_PID=$!
    E2E_PIDS+=($!)
}

# Starts the proxy between the program and sway, hiding the global interface given if any;
# programs started after it connect through it.
WL_PROXY_PID=
wl_start_proxy() {
    local i
    : >"$E2E_WORK_DIR/proxy.out"
    env -i XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY="$WL_COMPOSITOR" "${WL_AS[@]}" \
        "$WL_DIR/wayland_proxy" proxy-0 "$@" >"$E2E_WORK_DIR/proxy.out" 2>&1 &
    WL_PROXY_PID=$!
    E2E_PIDS+=($!)
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        if grep -qx ready "$E2E_WORK_DIR/proxy.out"; then
            export WAYLAND_DISPLAY=proxy-0
            return 0
        fi
        sleep 0.02
    done
    e2e_fail "the proxy did not start (see $E2E_WORK_DIR/proxy.out)"
}

# The compositor's liveness ping through the proxy: fails unless the program answers within MS
# (default 1000).
wl_ping() {
    local i answers
    answers=$(grep -c '^pong' "$E2E_WORK_DIR/proxy.out" || true)
    kill -USR1 "$WL_PROXY_PID"
    for ((i = 0; i < ${1:-1000} / 10; i++)); do
        [ "$(grep -c '^pong' "$E2E_WORK_DIR/proxy.out" || true)" -gt "$answers" ] && return 0
        sleep 0.01
    done
    e2e_fail "the program did not answer the compositor's ping within ${1:-1000} ms"
}

# The client area of the window titled TITLE in layout coordinates: X Y W H (nothing when there is
# no such window). Decorations that the client draws itself take WL_TITLE_HEIGHT at the top.
WL_TITLE_HEIGHT=0
wl_geometry() {
    swaymsg -t get_tree | jq -r --arg title "$1" --argjson top "$WL_TITLE_HEIGHT" 'first(.. | objects
        | select(.name? == $title and .pid != null and .visible == true)
        | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y + $top) \(.window_rect.width) \(.window_rect.height - $top)")
        // empty'
}

# The window's node in sway's tree, as JSON.
wl_node() {
    swaymsg -t get_tree | jq --arg title "$1" 'first(.. | objects | select(.name? == $title and .pid != null))'
}

e2e_wait_window() {
    local i
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        if [ -n "$(wl_geometry "$1")" ]; then
            echo "$1"
            return 0
        fi
        sleep 0.02
    done
    e2e_fail "no window titled '$1'"
}

# A screenshot of the rectangle X Y W H of WINDOW's client area, into FILE.
wl_grab() {
    local gx gy
    read -r gx gy _ <<<"$(wl_geometry "$1")"
    [ -n "$gx" ] || e2e_fail "no window titled '$1'"
    grim -g "$((gx + $2)),$((gy + $3)) ${4}x${5}" "$6"
}

e2e_pixel() {
    wl_grab "$1" "$2" "$3" 1 1 "$E2E_WORK_DIR/pixel.png"
    "$E2E_PNG_PROBE" pixel "$E2E_WORK_DIR/pixel.png" 0 0
}

e2e_expect_pixel() {
    local i
    for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
        [ "$(e2e_pixel "$1" "$2" "$3")" = "$4" ] && return 0
        sleep 0.05
    done
    e2e_fail "pixel $2,$3 of window $1 is not $4"
}

# At a scale above 1 the screenshot has more pixels than the rectangle; all are counted.
e2e_count() {
    local size
    wl_grab "$1" "$2" "$3" "$4" "$5" "$E2E_WORK_DIR/count.png"
    size=$("$E2E_PNG_PROBE" size "$E2E_WORK_DIR/count.png")
    # shellcheck disable=SC2086
    "$E2E_PNG_PROBE" count "$E2E_WORK_DIR/count.png" 0 0 $size "$6"
}

e2e_window_png() {
    local geometry
    geometry=$(wl_geometry "$1")
    # shellcheck disable=SC2086
    wl_grab "$1" 0 0 $(cut -d' ' -f3,4 <<<"$geometry") "$2"
}

# Squares whose boxes hold a pixel of the colour RRGGBB, from one screenshot of the window.
sautelon_boxes_with() {
    e2e_window_png "$SAUTELON_WINDOW" "$E2E_WORK_DIR/boxes.png"
    # shellcheck disable=SC2046
    "$E2E_PNG_PROBE" counts "$E2E_WORK_DIR/boxes.png" "$1" $(sautelon_boxes_inside) |
        awk '$1 > 0 { print NR - 1 }'
}

# The same from one screenshot after another.
sautelon_watch_boxes() {
    local end=$((SECONDS + ($1 + 999) / 1000)) last= now
    while ((SECONDS < end)); do
        now=$(sautelon_boxes_with $SAUTELON_TEXT |
            awk '{ on[$1] = 1 } END { for (n = 0; n < 64; n++) printf "%d", on[n] + 0; print "" }')
        [ "$now" = "$last" ] || echo "$now"
        last=$now
        [ "$now" != "$(printf '1%.0s' {1..64})" ] || return 0
    done
    return 1
}

# The pointer leaves the window after the click: on a headless output the compositor draws the
# cursor into the picture that grim takes, where it would pass for a box's text.
e2e_click() {
    local gx gy
    read -r gx gy _ <<<"$(wl_geometry "$1")"
    swaymsg -q seat seat0 cursor set $((gx + $2)) $((gy + $3))
    swaymsg -q seat seat0 cursor press "button${4:-1}"
    swaymsg -q seat seat0 cursor release "button${4:-1}"
    swaymsg -q seat seat0 cursor set 0 0
}

# Keys as xdotool names them (alt+F4, shift+Tab, Escape), pressed one after the other.
e2e_key() {
    local combo key modifiers part arguments
    for combo in "$@"; do
        IFS=+ read -ra modifiers <<<"$combo"
        key=${modifiers[-1]}
        unset 'modifiers[-1]'
        arguments=()
        for part in "${modifiers[@]}"; do arguments+=(-M "$part"); done
        arguments+=(-k "$key")
        for part in "${modifiers[@]}"; do arguments+=(-m "$part"); done
        wtype "${arguments[@]}"
    done
}

e2e_type() { wtype -- "$1"; }

# The compositor's close request, as its close binding sends it.
e2e_close() { swaymsg -q "[title=\"^$1\$\"] kill"; }

# Waits until no window has the title.
wl_wait_gone() {
    local i
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        [ -n "$(wl_geometry "$1")" ] || return 0
        sleep 0.02
    done
    e2e_fail "the window '$1' is still shown"
}

# The sizes of the buffers that the program made after the first N, one "WxH" a line.
wl_buffers_after() {
    grep -oE 'create_buffer\(new id wl_buffer@[0-9]+, [0-9]+, [0-9]+, [0-9]+' \
        "$E2E_WORK_DIR/program.err" | awk -F', ' -v n="$1" 'NR > n { print $3 "x" $4 }'
}
wl_buffer_scales() { grep -cF "set_buffer_scale($1)" "$E2E_WORK_DIR/program.err" || true; }
# Changes the output's scale to SCALE and waits for the program's buffers made for it: all of
# SIZES (WxH, one per surface, sorted), and a buffer scale of SCALE set once more. The program
# runs with WAYLAND_DEBUG=1, its protocol on its standard error.
wl_change_scale() {
    local before scales i made
    before=$(wl_buffers_after 0 | wc -l)
    scales=$(wl_buffer_scales "$1")
    swaymsg -q output HEADLESS-1 scale "$1"
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        made=$(wl_buffers_after "$before" | sort -u | xargs)
        [ "$made" = "$2" ] && break
        sleep 0.02
    done
    e2e_expect_eq "$made" "$2" "the buffers made at scale $1"
    [ "$(wl_buffer_scales "$1")" -gt "$scales" ] || e2e_fail "no buffer scale of $1 set"
    wl_keep_on_output
}

# Sway leaves a floating window where it was after a change of scale, partly beyond the output
# that became smaller: the board is moved to the output's top left corner.
wl_keep_on_output() { swaymsg -q "[title=\"^Sautelon\$\"] move position 0 0"; }

# Starts sway (with the configuration lines given), the proxy and the program, and waits for the
# board window's first frame.
sautelon_start() {
    wl_start_sway "$@"
    wl_start_proxy
    wl_start_program
    SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
    e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
}
