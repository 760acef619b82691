# Under a real window manager (openbox on the test's own Xvfb): started inside a launch (startup
# notification), the program ends it once its board is shown and asks for no activation without a
# time; Shift+F10 then "a" opens the About box, transient for the board, modal, over it, centred
# on it and off the task bar; the board says it is neither resized nor maximised (Motif hints);
# the caret blinks at the XSETTINGS manager's rate and follows its changes; the board comes back
# after minimising, and chooses its focused box again when it is activated again after another
# program; the close request during a replay ends the program at once with status 0.
source "$(dirname "$0")/sautelon.sh"

e2e_start_xvfb
e2e_start_openbox
# A settings manager with a fast blink (a cycle of 200 ms); a watcher of the messages that reach
# the root window; and a launch begun as a launcher begins one.
e2e_start_settings_manager 3 200
"$E2E_PROBE" watch-root >"$E2E_WORK_DIR/root.log" &
E2E_PIDS+=($!)
e2e_wait_line root.log '^ready$'
startup_id=$("$E2E_PROBE" startup-new Sautelon)
e2e_start env DESKTOP_STARTUP_ID="$startup_id" "$E2E_PROGRAM"
SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE

# The absolute client rectangle of a window: X Y W H.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}
# The managed windows from bottom to top.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
hex() { printf '0x%x' "$1"; }

e2e_wait_line root.log "^startup $(hex "$SAUTELON_WINDOW") remove: ID=\"$startup_id\"\$"
# The board is activated with the launch's time, never with none.
e2e_wait_line root.log "^active $(hex "$SAUTELON_WINDOW") 1 ${startup_id##*_TIME}\$"
hints=$(xprop -id "$SAUTELON_WINDOW" _MOTIF_WM_HINTS)
# Functions: move, minimise, close; decorations: border, title, menu, minimise button.
[[ "$hints" == *"= 0x3, 0x2c, 0x3a, 0x0, 0x0" ]] || e2e_fail "the board's Motif hints: $hints"
actions=$(xprop -id "$SAUTELON_WINDOW" _NET_WM_ALLOWED_ACTIONS)
[[ "$actions" != *MAXIMIZE* && "$actions" != *RESIZE* ]] ||
    e2e_fail "openbox offers to resize or maximise the board: $actions"

e2e_key shift+F10
e2e_key a
about=$(e2e_wait_window "A propos de Sautelon")
xprop -id "$about" WM_TRANSIENT_FOR | grep -q "$(hex "$SAUTELON_WINDOW")" ||
    e2e_fail "the About box is not transient for the board: $(xprop -id "$about" WM_TRANSIENT_FOR)"
xprop -id "$about" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL ||
    e2e_fail "the About box is not modal: $(xprop -id "$about" _NET_WM_STATE)"
xprop -id "$about" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    e2e_fail "the About box has a task bar entry: $(xprop -id "$about" _NET_WM_STATE)"
order=$(stacking)
[[ " $order " == *" $(hex "$SAUTELON_WINDOW") "*"$(hex "$about") "* ]] ||
    e2e_fail "the About box ($(hex "$about")) is not stacked over the board ($(hex "$SAUTELON_WINDOW")): $order"
read -r bx by bw bh <<<"$(geometry "$SAUTELON_WINDOW")"
read -r ax ay aw ah <<<"$(geometry "$about")"
centre_dx=$(((ax + aw / 2) - (bx + bw / 2)))
centre_dy=$(((ay + ah / 2) - (by + bh / 2)))
# The client areas' centres, whatever frames openbox draws; a pixel for the halving.
((centre_dx * centre_dx <= 1 && centre_dy * centre_dy <= 1)) ||
    e2e_fail "the About box ($ax $ay $aw $ah) is not centred on the board ($bx $by $bw $bh)"
e2e_key Escape
for _ in $(seq 250); do
    xdotool search --onlyvisible --name '^A propos de Sautelon$' >/dev/null || break
    sleep 0.02
done

# Box 19 chosen: its caret blinks every 100 ms; the manager's cycle changed to a minute, the caret
# holds still (for the rest of the test, too).
e2e_log "choosing box 19"
sautelon_click_box 19
sautelon_wait_box 19
sautelon_ink_changes_within 19 300 ||
    e2e_fail "the caret of box 19 does not blink at the settings manager's rate"
e2e_publish 3 60000
sautelon_ink_holds_still 19 ||
    e2e_fail "the caret of box 19 does not follow the settings manager's new rate"

# "5" typed after its "1"; another program takes the focus, then the board is activated again:
# its focused box is chosen again and shows "1" alone.
sautelon_click_box 19
sautelon_wait_box 19
one=$(sautelon_box_ink 19)
e2e_type 5
for _ in $(seq 250); do [ "$(sautelon_box_ink 19)" -gt "$one" ] && break; sleep 0.02; done
[ "$(sautelon_box_ink 19)" -gt "$one" ] || e2e_fail "typing 5 into box 19 showed nothing"
xmessage -name other "another program" &
E2E_PIDS+=($!)
other=$(e2e_wait_window other)
xdotool windowactivate --sync "$other"
xdotool windowactivate --sync "$SAUTELON_WINDOW"
for _ in $(seq 250); do [ "$(sautelon_box_ink 19)" -eq "$one" ] && break; sleep 0.02; done
e2e_expect_eq "$(sautelon_box_ink 19)" "$one" "text pixels of box 19 after re-activation"

# Minimised by the window manager, then restored with its board as it was.
e2e_log "minimising"
xdotool windowminimize --sync "$SAUTELON_WINDOW"
xprop -id "$SAUTELON_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN ||
    e2e_fail "not minimised: $(xprop -id "$SAUTELON_WINDOW" _NET_WM_STATE)"
xdotool windowactivate --sync "$SAUTELON_WINDOW"
e2e_expect_pixel "$SAUTELON_WINDOW" 3 3 $SAUTELON_FACE
sautelon_wait_box 19

# START replays for 38.4 s; the close request ends the program within a second or two.
e2e_log "replay"
sautelon_click START
read -r x y _ _ <<<"$(sautelon_box_inside 19)"
e2e_expect_pixel "$SAUTELON_WINDOW" "$x" "$y" 003700  # move 1's colour: the replay runs
e2e_net_close "$SAUTELON_WINDOW"
e2e_expect_exit 0 2
! grep -E '^active 0x[0-9a-f]+ 1 0$' "$E2E_WORK_DIR/root.log" ||
    e2e_fail "an activation request without a time was sent"
