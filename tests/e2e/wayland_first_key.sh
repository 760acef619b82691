# A key typed the moment the board window has the keyboard focus on sway (which gives it at the
# window's first frame), while the program may not have set its keyboard up yet, is not lost:
# Escape then ends the program.
# The key comes from wtype's own virtual keyboard, so the compositor sends the program that
# keyboard's keymap right before the key.
source "$(dirname "$0")/wayland.sh"

wl_start_sway
# The compositor's window events, read as they come; its first tick event tells that the
# subscription holds.
rm -f "$E2E_WORK_DIR/events"
mkfifo "$E2E_WORK_DIR/events"
swaymsg -r -m -t subscribe '["window", "tick"]' >"$E2E_WORK_DIR/events" &
E2E_PIDS+=($!)
exec 3<"$E2E_WORK_DIR/events"
read -r -t "$E2E_TIMEOUT" line <&3 || e2e_fail "sway sent no event"
[[ $line =~ \"first\":\ ?true ]] || e2e_fail "sway's first event is no first tick: $line"

wl_start_program
focused=
while read -r -t "$E2E_TIMEOUT" line <&3; do
    if [[ $line =~ \"change\":\ ?\"focus\" ]]; then
        focused=yes
        break
    fi
done
[ -n "$focused" ] || e2e_fail "the board window never had the keyboard focus"
wtype -k Escape
e2e_expect_exit 0
