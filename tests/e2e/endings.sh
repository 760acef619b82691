# The ways a person ends the program, each on a program of its own after a click on a box: Escape,
# Alt+F4 and the desktop's close request (what the frame's close box sends) each end it with
# status 0 and nothing printed.
source "$(dirname "$0")/driver.sh"

sautelon_start
for ending in Escape alt+F4 close; do
    e2e_log "ending by $ending"
    sautelon_click_box 19
    sautelon_wait_box 19
    if [ $ending = close ]; then
        e2e_close "$SAUTELON_WINDOW"
    else
        e2e_key $ending
    fi
    e2e_expect_exit 0
    e2e_expect_eq "$(cat "$E2E_WORK_DIR/program.err")" "" "the program's messages"
    [ $ending = close ] || sautelon_open  # the next ending's program
done
