# The program as a person uses it: it opens on an empty board, a click on a box shows "1", RESET
# empties it, the About box opens from the system menu and closes with Escape, the window answers
# the window manager's ping, and Alt+F4 ends the program.
source "$(dirname "$0")/lib.sh"

e2e_start_xvfb
e2e_start "$E2E_PROGRAM"
window=$(e2e_wait_window "Sautelon")

ink() {
    e2e_window_png "$window" "$E2E_WORK_DIR/shot.png"
    "$E2E_SCREEN" ink "$E2E_WORK_DIR/shot.png" "$1"
}
centre() { "$E2E_SCREEN" centre "$E2E_WORK_DIR/shot.png" "$1"; }

e2e_expect_eq "$(ink 19)" 0 "ink in the box of square 19 at start"
read -r x y < <(centre 19)
e2e_click "$window" "$x" "$y"
for _ in $(seq 50); do [ "$(ink 19)" -gt 0 ] && break; sleep 0.1; done
[ "$(ink 19)" -gt 0 ] || e2e_fail "no \"1\" in the box of square 19 after the click"
e2e_expect_eq "$(ink 20)" 0 "ink in the box of square 20"

e2e_key Tab Tab  # from the box to START, then RESET
e2e_key Return
for _ in $(seq 50); do [ "$(ink 19)" -eq 0 ] && break; sleep 0.1; done
e2e_expect_eq "$(ink 19)" 0 "ink in the box of square 19 after RESET"

e2e_key alt+space
e2e_key a
about=$(e2e_wait_window "A propos de Sautelon")
e2e_ping "$window"
e2e_key Escape
for _ in $(seq 50); do xdotool search --onlyvisible --name '^A propos de Sautelon$' >/dev/null || break; sleep 0.1; done
xdotool search --onlyvisible --name '^A propos de Sautelon$' >/dev/null && e2e_fail "the About box is still open"
[ -n "$about" ]

e2e_key alt+F4
e2e_expect_exit 0
