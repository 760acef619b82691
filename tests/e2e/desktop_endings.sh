# How the program ends when the desktop takes things away, and where it goes on a small screen
# (bare Xvfb, no window manager): the close request during a replay ends it at once with status
# 0; its window destroyed by another client ends it with one line and status 1; with no font
# installed at all it says which package brings them and ends with status 1. A resize by another
# client shows the dialog's face colour beyond the dialog, and on a 320 x 240 screen the board's
# top-left corner is on the screen.
source "$(dirname "$0")/sautelon.sh"

# One line on standard error, containing TEXT.
expect_one_error_line() {
    e2e_expect_eq "$(wc -l <"$E2E_WORK_DIR/program.err")" 1 "lines on standard error"
    grep -qF -- "$1" "$E2E_WORK_DIR/program.err" ||
        e2e_fail "standard error does not mention '$1': $(cat "$E2E_WORK_DIR/program.err")"
}

sautelon_start
sautelon_click_box 19
sautelon_wait_box 19
sautelon_click START
read -r x y _ _ <<<"$(sautelon_box_inside 19)"
e2e_expect_pixel "$SAUTELON_WINDOW" "$x" "$y" 003700  # move 1's colour: the replay runs
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0 2

e2e_start "$E2E_PROGRAM"
SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
xdotool windowsize --sync "$SAUTELON_WINDOW" 400 380
e2e_expect_pixel "$SAUTELON_WINDOW" 395 375 $SAUTELON_FACE
e2e_expect_pixel "$SAUTELON_WINDOW" 395 5 $SAUTELON_FACE
e2e_expect_pixel "$SAUTELON_WINDOW" 5 375 $SAUTELON_FACE
xdotool windowclose "$SAUTELON_WINDOW"
e2e_expect_exit 1
expect_one_error_line "destroyed by another program"

cat >"$E2E_WORK_DIR/no-fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>$E2E_WORK_DIR/font-cache</cachedir></fontconfig>
CONF
FONTCONFIG_FILE="$E2E_WORK_DIR/no-fonts.conf" e2e_start "$E2E_PROGRAM"
e2e_expect_exit 1
expect_one_error_line "fonts-liberation"
xdotool search --name '^Sautelon$' >/dev/null && e2e_fail "a window was left behind"

e2e_start_xvfb 320x240x24
e2e_start "$E2E_PROGRAM"
SAUTELON_WINDOW=$(e2e_wait_window Sautelon)
e2e_expect_eq "$(xwininfo -id "$SAUTELON_WINDOW" | awk '/Absolute upper-left [XY]/ { print $NF }' |
    tr '\n' ' ')" "0 0 " "top-left corner on the small screen"
e2e_close "$SAUTELON_WINDOW"
e2e_expect_exit 0
