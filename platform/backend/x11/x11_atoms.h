// The atoms of the window manager protocols that the backend speaks, interned in one round trip.
#pragma once

#include <X11/Xlib.h>

namespace platform::x11 {

struct Atoms {
    Atoms() = default;  // all None, for decoding without a connection
    explicit Atoms(Display* display);

    Atom wm_protocols = None;
    Atom wm_delete_window = None;
    Atom wm_state = None;
    Atom utf8_string = None;
    Atom net_wm_name = None;
    Atom net_wm_icon_name = None;
    Atom net_wm_icon = None;
    Atom net_wm_pid = None;
    Atom net_wm_ping = None;
    Atom net_wm_state = None;
    Atom net_wm_state_modal = None;
    Atom net_wm_state_hidden = None;
    Atom net_wm_state_skip_taskbar = None;
    Atom net_wm_state_skip_pager = None;
    Atom net_wm_window_type = None;
    Atom net_wm_window_type_normal = None;
    Atom net_wm_window_type_dialog = None;
    Atom net_wm_window_type_popup_menu = None;
    Atom net_active_window = None;
    Atom net_supporting_wm_check = None;
    Atom net_wm_user_time = None;
    Atom motif_wm_hints = None;
    Atom net_startup_id = None;
    Atom net_startup_info_begin = None;
    Atom net_startup_info = None;
};

}  // namespace platform::x11
