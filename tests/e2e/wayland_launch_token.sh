# Started by a launcher that holds the focus and hands it an activation token
# (XDG_ACTIVATION_TOKEN), the program activates the board with that token once the board is
# mapped: one xdg_activation_v1.activate, with the launcher's token, for the board's surface, after
# the commit of its first frame. Sway then does what focus_on_window_activation says: "smart"
# gives the board the focus (its workspace is visible), "urgent" marks it urgent and leaves the
# focus with the launcher. The board is kept out of the focus that sway gives a new window
# (no_focus), so that the focus it gets comes from the token alone.
source "$(dirname "$0")/wayland.sh"

launcher_title=Launcher

# "FOCUSED,URGENT" (true or false each) of the window titled TITLE.
window_state() { wl_node "$1" | jq -r '"\(.focused),\(.urgent)"'; }

# Waits until the window titled TITLE is in STATE.
expect_state() {
    local i
    for ((i = 0; i < E2E_TIMEOUT * 20; i++)); do
        [ "$(window_state "$1")" = "$2" ] && return 0
        sleep 0.05
    done
    e2e_fail "$3: '$1' is '$(window_state "$1")' (focused, urgent), not '$2'"
}

# From the program's WAYLAND_DEBUG log, one line per activation request: its token, whether it
# names the board's surface (the one whose toplevel is titled Sautelon) and whether it comes
# after the commit of the board's first frame.
activations() {
    awk '
        / -> / {
            if (match($0, /get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+\)/)) {
                split(substr($0, RSTART, RLENGTH), ids, /[@,)]/)
                surface_of[ids[2]] = ids[4]
            } else if (match($0, /xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@[0-9]+\)/)) {
                split(substr($0, RSTART, RLENGTH), ids, /[@.)]/)
                toplevel_surface[ids[4]] = surface_of[ids[2]]
            } else if (match($0, /xdg_toplevel@[0-9]+\.set_title\("Sautelon"\)/)) {
                split(substr($0, RSTART, RLENGTH), ids, /[@.]/)
                board = toplevel_surface[ids[2]]
            } else if (board != "" && index($0, "wl_surface@" board ".attach(wl_buffer@")) {
                attached = 1
            } else if (attached && index($0, "wl_surface@" board ".commit()")) {
                framed = 1
            } else if (match($0, /\.activate\("[^"]*", wl_surface@[0-9]+\)/)) {
                split(substr($0, RSTART, RLENGTH), parts, /"/)
                surface = parts[3]
                sub(/.*@/, "", surface)
                sub(/\).*/, "", surface)
                print parts[2], (surface == board ? "board" : "other"), (framed ? "after" : "before")
            }
        }' "$E2E_WORK_DIR/program.err"
}

wl_start_sway 'no_focus [title="^Sautelon$"]'
install -m 755 "$E2E_WAYLAND_LAUNCHER" "$WL_DIR/wayland_launcher"

# POLICY, then the board's and the launcher's state once the token has been used.
while read -r policy board launcher; do
    e2e_log "focus_on_window_activation $policy"
    swaymsg -q focus_on_window_activation "$policy"
    env -i XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY="$WL_COMPOSITOR" "${WL_AS[@]}" \
        "$WL_DIR/wayland_launcher" "$launcher_title" sautelon >"$E2E_WORK_DIR/launcher.out" \
        2>"$E2E_WORK_DIR/launcher.err" &
    launcher_pid=$!
    E2E_PIDS+=($!)
    token=
    for ((i = 0; i < E2E_TIMEOUT * 50; i++)); do
        token=$(head -n 1 "$E2E_WORK_DIR/launcher.out")
        [ -n "$token" ] && break
        sleep 0.02
    done
    [ -n "$token" ] || e2e_fail "the launcher got no token (see $E2E_WORK_DIR/launcher.err)"
    expect_state "$launcher_title" true,false "before the start"

    wl_start_program WAYLAND_DEBUG=1 XDG_ACTIVATION_TOKEN="$token"
    e2e_wait_window Sautelon >/dev/null
    expect_state Sautelon "$board" "the board with $policy"
    expect_state "$launcher_title" "$launcher" "the launcher with $policy"
    e2e_expect_eq "$(activations)" "$token board after" "the activation requests with $policy"

    e2e_close Sautelon
    e2e_expect_exit 0
    kill "$launcher_pid"
    wait "$launcher_pid" || true
    wl_wait_gone "$launcher_title"
done <<'EOF'
smart true,false false,false
urgent false,true true,false
EOF
