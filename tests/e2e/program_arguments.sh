# The program's own arguments, which need no display: --help and --version answer on the
# standard output with status 0 (1 when it cannot be written), anything else is refused in one
# line with status 2, and none of them opens a window.
source "$(dirname "$0")/lib.sh"

# run_program EXPECTED_STATUS ARGS...: runs without a display; standard output and error in files.
run_program() {
    local expected=$1
    shift
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$E2E_PROGRAM" "$@" >"$E2E_WORK_DIR/out" 2>"$E2E_WORK_DIR/err" </dev/null ||
        status=$?
    e2e_expect_eq "$status" "$expected" "exit status of '$*'"
}

run_program 0 --version
e2e_expect_eq "$(cat "$E2E_WORK_DIR/out")" "sautelon $E2E_VERSION" "--version"
e2e_expect_eq "$(wc -c <"$E2E_WORK_DIR/err")" 0 "bytes on standard error with --version"

run_program 0 --help
for expected in "usage: sautelon [--help | --version]" "START" "PROGRESS" "RESET" "Shift+F10" \
    "sautelon-tour" "SAUTELON_BACKEND" "SAUTELON_SCALE"; do
    grep -qF -- "$expected" "$E2E_WORK_DIR/out" || e2e_fail "--help lacks '$expected'"
done

for refused in "-x" "--help extra" "--version --help" "--display"; do
    # shellcheck disable=SC2086 # the cases are word lists
    run_program 2 $refused
    e2e_expect_eq "$(wc -l <"$E2E_WORK_DIR/err")" 1 "lines on standard error with '$refused'"
    grep -qF "usage: sautelon [--help | --version]" "$E2E_WORK_DIR/err" ||
        e2e_fail "'$refused' gives no usage: $(cat "$E2E_WORK_DIR/err")"
done

status=0
env -u DISPLAY "$E2E_PROGRAM" --version >/dev/full 2>"$E2E_WORK_DIR/err" || status=$?
e2e_expect_eq "$status" 1 "exit status of --version into a full device"
