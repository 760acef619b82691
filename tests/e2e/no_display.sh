# Without a display the program says so in one line, names DISPLAY and the command-line
# companion, and ends with status 1.
source "$(dirname "$0")/lib.sh"

status=0
DISPLAY=:9999 "$E2E_PROGRAM" >"$E2E_WORK_DIR/out" 2>"$E2E_WORK_DIR/err" </dev/null || status=$?
e2e_expect_eq "$status" 1 "exit status"
e2e_expect_eq "$(wc -l <"$E2E_WORK_DIR/err")" 1 "lines on standard error"
grep -q "DISPLAY=:9999" "$E2E_WORK_DIR/err" || e2e_fail "the message does not name DISPLAY"
grep -q "sautelon-tour" "$E2E_WORK_DIR/err" || e2e_fail "the message does not name sautelon-tour"
e2e_expect_eq "$(wc -c <"$E2E_WORK_DIR/out")" 0 "bytes on standard output"
