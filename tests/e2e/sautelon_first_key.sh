# A key typed in the first milliseconds, as soon as the board window has the keyboard focus and
# before the program has first waited for input, is not lost: Escape then ends the program.
source "$(dirname "$0")/sautelon.sh"

e2e_start_xvfb
"$E2E_EARLY_KEY" Escape $((E2E_TIMEOUT * 1000)) >"$E2E_WORK_DIR/early_key.out" &
typist=$!
E2E_PIDS+=($typist)
e2e_start "$E2E_PROGRAM"
wait "$typist" || e2e_fail "the board window never had the keyboard focus"
e2e_log "Escape sent $(cat "$E2E_WORK_DIR/early_key.out") ms after the typist started"
e2e_expect_exit 0
