# Without a display the program says so in one line, names what it tried and the command-line
# companion, and ends with status 1; so it does when SAUTELON_BACKEND names no backend, or
# SAUTELON_SCALE no scale from 1 to 4.
source "$(dirname "$0")/lib.sh"

# Runs the program with the environment changes "$@" and checks its one line on standard error
# against the fixed strings that follow "--".
expect_one_line() {
    local -a environment=()
    while [ "$1" != -- ]; do
        environment+=("$1")
        shift
    done
    shift
    local status=0
    env "${environment[@]}" "$E2E_PROGRAM" >"$E2E_WORK_DIR/out" 2>"$E2E_WORK_DIR/err" </dev/null ||
        status=$?
    e2e_expect_eq "$status" 1 "exit status with ${environment[*]}"
    e2e_expect_eq "$(wc -l <"$E2E_WORK_DIR/err")" 1 "lines on standard error with ${environment[*]}"
    e2e_expect_eq "$(wc -c <"$E2E_WORK_DIR/out")" 0 "bytes on standard output with ${environment[*]}"
    local expected
    for expected in "$@"; do
        grep -qF -- "$expected" "$E2E_WORK_DIR/err" ||
            e2e_fail "with ${environment[*]} the message lacks '$expected': $(cat "$E2E_WORK_DIR/err")"
    done
}

expect_one_line -u SAUTELON_BACKEND -u WAYLAND_DISPLAY DISPLAY=:9999 -- \
    "sautelon: needs a graphical display" "(DISPLAY=:9999)" "sautelon-tour works without one"
expect_one_line -u SAUTELON_BACKEND -u WAYLAND_DISPLAY -u DISPLAY -- "(DISPLAY is not set)" "sautelon-tour"
expect_one_line SAUTELON_BACKEND=x11 DISPLAY=:9999 -- "(DISPLAY=:9999)" "sautelon-tour"
expect_one_line SAUTELON_BACKEND=vnc DISPLAY=:9999 -- "sautelon: SAUTELON_BACKEND=vnc names no"
expect_one_line SAUTELON_SCALE=5 DISPLAY=:9999 -- "sautelon: SAUTELON_SCALE=5 is no scale" "1 to 4"
expect_one_line SAUTELON_SCALE=2x DISPLAY=:9999 -- "SAUTELON_SCALE=2x is no scale"
