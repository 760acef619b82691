# On weston (nested in Xvfb, desktop shell), which draws no decorations of its own, the program
# draws them through libdecor (nested_check_drawn_decorations).
source "$(dirname "$0")/nested.sh"

cat >"$E2E_WORK_DIR/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff204060
locking=false
animation=none
startup-animation=none
INI
nested_start sautelon-weston weston --config="$E2E_WORK_DIR/weston.ini" --backend=x11-backend.so \
    --use-pixman --width=800 --height=600 --socket=sautelon-weston
nested_start_program WAYLAND_DEBUG=1  # the protocol on standard error
nested_check_drawn_decorations
