# How the program ends when it cannot have its Wayland display, each time with one line on its
# standard error and status 1: Wayland forced where there is none (X11 is not tried then), a
# WAYLAND_DISPLAY that names no compositor and no X11 display beside it, X11 forced beside a
# compositor; then on sway, a fatal protocol error from the compositor (its hostile text escaped)
# and the compositor's connection lost while the board is shown. A compositor is chosen before a
# DISPLAY beside it.
source "$(dirname "$0")/wayland.sh"

# expect_one_line PATTERN...: the program ended with status 1 and printed one line on its
# standard error, which holds every PATTERN, and nothing on its standard output.
expect_one_line() {
    local pattern
    e2e_expect_eq "$(wc -l <"$E2E_WORK_DIR/program.err")" 1 "lines on standard error"
    for pattern in "$@"; do
        grep -qF -- "$pattern" "$E2E_WORK_DIR/program.err" ||
            e2e_fail "the message does not say '$pattern': $(cat "$E2E_WORK_DIR/program.err")"
    done
    e2e_expect_eq "$(wc -c <"$E2E_WORK_DIR/program.out")" 0 "bytes on standard output"
}

# run_alone NAME=VALUE...: the program with only these variables, to its end.
run_alone() {
    local status=0
    env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 XDG_RUNTIME_DIR="$E2E_WORK_DIR" \
        "${E2E_SANITIZER_ENV[@]}" "$@" "$E2E_PROGRAM" \
        >"$E2E_WORK_DIR/program.out" 2>"$E2E_WORK_DIR/program.err" </dev/null || status=$?
    e2e_expect_eq "$status" 1 "exit status with $*"
}

run_alone SAUTELON_BACKEND=wayland DISPLAY=:9999
expect_one_line "(WAYLAND_DISPLAY is not set)" "sautelon-tour"
run_alone SAUTELON_BACKEND=wayland WAYLAND_DISPLAY=nowhere-0 DISPLAY=:9999
expect_one_line "(WAYLAND_DISPLAY=nowhere-0)" "sautelon-tour"
run_alone WAYLAND_DISPLAY=nowhere-0
expect_one_line "(WAYLAND_DISPLAY=nowhere-0, DISPLAY is not set)" "sautelon-tour"

sautelon_start
e2e_log "a protocol error"
kill -USR2 "$WL_PROXY_PID"
e2e_expect_exit 1
expect_one_line "protocol error 4 on xdg_wm_base" 'error \x1b[31msent\nby\x07 the \xc2\x9b2Jtest\xff'

e2e_log "the compositor gone"
wl_start_proxy
wl_start_program
e2e_wait_window Sautelon >/dev/null
kill "$WL_PROXY_PID"
e2e_expect_exit 1
expect_one_line "lost the connection to the Wayland compositor"

e2e_log "a compositor before an X11 display"
wl_start_program DISPLAY=:9999 WAYLAND_DISPLAY="$WL_COMPOSITOR"  # the proxy is gone
e2e_wait_window Sautelon >/dev/null
e2e_close Sautelon
e2e_expect_exit 0

e2e_log "X11 forced beside a compositor"
wl_start_program SAUTELON_BACKEND=x11
e2e_expect_exit 1
expect_one_line "(DISPLAY is not set)"
