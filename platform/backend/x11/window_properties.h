// The properties by which a window describes itself to the window manager.
#pragma once

#include <X11/Xlib.h>

#include <string_view>

#include "platform/backend/backend.h"
#include "platform/backend/common/window_class.h"
#include "platform/backend/x11/x11_atoms.h"

namespace platform::x11 {

// Everything set before the first map: title, class, size hints (fixed size, the position where
// the window was placed: an owned window's client area, else its frame), the same fixed size for
// managers that read only _MOTIF_WM_HINTS, input and initial state hints, protocols (close
// request, ping), process id, window type, owner, modal state and no task bar or pager entry of
// an owned window's own, the time of the user's last input that led to the window (none when
// 0), and the startup id of the launch that it ends (none when empty).
struct Placement {
    Window owner = None;
    POINT position{};
    Time user_time = 0;
    std::string_view startup_id;
};
void set_initial_properties(Display* display, Window window, Atoms const& atoms,
                            SurfaceCreateParams const& params, WindowClass const& window_class,
                            Placement const& placement);

// _NET_WM_USER_TIME: the server time of the user's last input in the window.
void set_user_time(Display* display, Window window, Atoms const& atoms, Time time);

// What a popup (an override-redirect window the window manager leaves alone) tells compositors
// and tools: its class, its owner (transient for) and its type, a popup menu.
void set_popup_properties(Display* display, Window window, Atoms const& atoms,
                          WindowClass const& window_class, Window owner);

// WM_NAME/WM_ICON_NAME (in the ICCCM encodings) and _NET_WM_NAME/_NET_WM_ICON_NAME (UTF-8).
void set_title(Display* display, Window window, Atoms const& atoms, std::string_view title);

// _NET_WM_ICON with both images; removed when both are empty.
void set_icons(Display* display, Window window, Atoms const& atoms, IconPixels const& big,
               IconPixels const& small);

enum class WmState { absent, withdrawn, normal, iconic };

// The WM_STATE that the window manager put on the window.
WmState read_wm_state(Display* display, Window window, Atoms const& atoms);

// Whether _NET_WM_STATE holds _NET_WM_STATE_HIDDEN (how EWMH managers mark a minimised window).
bool has_hidden_state(Display* display, Window window, Atoms const& atoms);

// Whether a window manager runs: the root's _NET_SUPPORTING_WM_CHECK names a window whose own
// _NET_SUPPORTING_WM_CHECK names itself (a manager gone leaves the root's naming a window gone).
bool window_manager_running(Display* display, Window root, Atoms const& atoms);

}  // namespace platform::x11
