/*
 * Turns a table of protocol names into the atom fields of Atoms. The constructor sends the table's
 * names to the server as one batch and stores each returned atom through the member pointer in the
 * same row, so one index ties name, reply and field together.
 */
#include "platform/backend/x11/x11_atoms.h"

#include <array>
#include <utility>

namespace platform::x11 {
namespace {

using Member = Atom Atoms::*;

// A field of Atoms without a row here keeps its None default even after the connecting constructor
// has run, so a new atom needs both. The row order is free, and the arrays below take their size
// from the table.
constexpr auto kAtoms = std::to_array<std::pair<char const*, Member>>({
    {"WM_PROTOCOLS", &Atoms::wm_protocols},
    {"WM_DELETE_WINDOW", &Atoms::wm_delete_window},
    {"WM_STATE", &Atoms::wm_state},
    {"UTF8_STRING", &Atoms::utf8_string},
    {"_NET_WM_NAME", &Atoms::net_wm_name},
    {"_NET_WM_ICON_NAME", &Atoms::net_wm_icon_name},
    {"_NET_WM_ICON", &Atoms::net_wm_icon},
    {"_NET_WM_PID", &Atoms::net_wm_pid},
    {"_NET_WM_PING", &Atoms::net_wm_ping},
    {"_NET_WM_STATE", &Atoms::net_wm_state},
    {"_NET_WM_STATE_MODAL", &Atoms::net_wm_state_modal},
    {"_NET_WM_STATE_HIDDEN", &Atoms::net_wm_state_hidden},
    {"_NET_WM_STATE_SKIP_TASKBAR", &Atoms::net_wm_state_skip_taskbar},
    {"_NET_WM_STATE_SKIP_PAGER", &Atoms::net_wm_state_skip_pager},
    {"_NET_WM_WINDOW_TYPE", &Atoms::net_wm_window_type},
    {"_NET_WM_WINDOW_TYPE_NORMAL", &Atoms::net_wm_window_type_normal},
    {"_NET_WM_WINDOW_TYPE_DIALOG", &Atoms::net_wm_window_type_dialog},
    {"_NET_WM_WINDOW_TYPE_POPUP_MENU", &Atoms::net_wm_window_type_popup_menu},
    {"_NET_ACTIVE_WINDOW", &Atoms::net_active_window},
    {"_NET_SUPPORTING_WM_CHECK", &Atoms::net_supporting_wm_check},
    {"_NET_WM_USER_TIME", &Atoms::net_wm_user_time},
    {"_MOTIF_WM_HINTS", &Atoms::motif_wm_hints},
    {"_NET_STARTUP_ID", &Atoms::net_startup_id},
    {"_NET_STARTUP_INFO_BEGIN", &Atoms::net_startup_info_begin},
    {"_NET_STARTUP_INFO", &Atoms::net_startup_info},
});

}  // namespace

Atoms::Atoms(Display* display) {
    std::array<char*, kAtoms.size()> names{};
    for (std::size_t i = 0; i < kAtoms.size(); ++i) {
        // Xlib's parameter is a char** without const, though it only reads the names.
        names[i] = const_cast<char*>(kAtoms[i].first);
    }
    std::array<Atom, kAtoms.size()> atoms{};
    // False makes the server create names that no client has interned yet, instead of returning
    // None for them.
    XInternAtoms(display, names.data(), int(names.size()), False, atoms.data());
    for (std::size_t i = 0; i < kAtoms.size(); ++i) {
        this->*kAtoms[i].second = atoms[i];
    }
}

}  // namespace platform::x11
