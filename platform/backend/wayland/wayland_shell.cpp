// The shell's roles of the Wayland backend's surfaces: a toplevel with the compositor's
// decorations or libdecor's, or a popup for a menu; and a window's activation once it is mapped.
#include <libdecor.h>
#include <wayland-client.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/backend/wayland/shell_listeners.h"
#include "platform/backend/wayland/wayland_backend.h"
#include "platform/backend/wayland/wayland_surface.h"
#include "platform/text/escaped_text.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform {
namespace wayland {
namespace {

xdg_surface_listener const kSurfaceListener{ShellListeners::surface_configure};
// Bound at version 2: the later events never come.
xdg_toplevel_listener const kToplevelListener{ShellListeners::toplevel_configure,
                                              ShellListeners::toplevel_close, nullptr, nullptr};
xdg_popup_listener const kPopupListener{ShellListeners::popup_configure, ShellListeners::popup_done,
                                        ShellListeners::popup_repositioned};

// libdecor's frame interface ends in reserved members, left empty.
libdecor_frame_interface* frame_interface() {
    static libdecor_frame_interface interface = [] {
        libdecor_frame_interface i{};
        i.configure = ShellListeners::frame_configure;
        i.close = ShellListeners::frame_close;
        i.commit = ShellListeners::frame_commit;
        i.dismiss_popup = ShellListeners::frame_dismiss_popup;
        return i;
    }();
    return &interface;
}

}  // namespace
}  // namespace wayland

using wayland::ShellListeners;

void ShellListeners::surface_configure(void* data, xdg_surface* shell_surface,
                                       std::uint32_t serial) {
    xdg_surface_ack_configure(shell_surface, serial);
    static_cast<wayland::Surface*>(data)->configured = true;
}

// The close request joins the input in the order it came.
// cppcheck-suppress constParameter ; the listener's type is libwayland's, pointer to non-const
void ShellListeners::toplevel_close(void* data, xdg_toplevel* toplevel) {
    auto& b = *static_cast<WaylandBackend*>(data);
    for (auto const& s : b.surfaces_) {
        if (s->toplevel == toplevel) {
            b.push_for(*s, Event::Type::close);
        }
    }
}

// The xdg toplevel, with the compositor's decorations where it offers them, else with libdecor's.
void WaylandBackend::decorate(wayland::Surface& s) {
    if (libdecor_ != nullptr) {
        s.frame = libdecor_decorate(libdecor_, s.surface, wayland::frame_interface(), this);
        libdecor_frame_set_title(s.frame, s.title.c_str());
        libdecor_frame_set_app_id(s.frame, app_id_.c_str());
        libdecor_frame_unset_capabilities(
            s.frame, libdecor_capabilities(LIBDECOR_ACTION_RESIZE | LIBDECOR_ACTION_FULLSCREEN));
        int const width = wayland::shown_length(s, s.width);
        int const height = wayland::shown_length(s, s.height);
        libdecor_frame_set_min_content_size(s.frame, width, height);
        libdecor_frame_set_max_content_size(s.frame, width, height);
        if (s.owner != kNoSurface) {
            libdecor_frame_set_parent(s.frame, surface(s.owner, "create").frame);
        }
        return;
    }
    s.shell_surface = xdg_wm_base_get_xdg_surface(wm_base_, s.surface);
    xdg_surface_add_listener(s.shell_surface, &wayland::kSurfaceListener, &s);
    s.toplevel = xdg_surface_get_toplevel(s.shell_surface);
    xdg_toplevel_add_listener(s.toplevel, &wayland::kToplevelListener, this);
    xdg_toplevel_set_title(s.toplevel, s.title.c_str());
    xdg_toplevel_set_app_id(s.toplevel, app_id_.c_str());
    int const width = wayland::shown_length(s, s.width);
    int const height = wayland::shown_length(s, s.height);
    xdg_toplevel_set_min_size(s.toplevel, width, height);
    xdg_toplevel_set_max_size(s.toplevel, width, height);
    if (s.owner != kNoSurface) {
        xdg_toplevel_set_parent(s.toplevel, surface(s.owner, "create").toplevel);
    }
    if (decorations_ != nullptr) {
        s.decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(decorations_, s.toplevel);
        zxdg_toplevel_decoration_v1_set_mode(s.decoration,
                                             ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
}

// A menu: an xdg popup placed at `position` in its owner's client area (the compositor may slide
// or flip it to keep it on the screen). It grabs the seat with the press that opened it, so that
// the compositor takes it down (popup_done) at a click outside the program's windows; the keys
// it then receives stay its owner's (keyboard_window), and the pointer over the owner is reported
// to the popup (pointer_event).
void WaylandBackend::make_popup(wayland::Surface& s, POINT position) {
    wayland::Surface const& owner = surface(s.owner, "create");
    int x = wayland::shown_length(owner, position.x);
    int y = wayland::shown_length(owner, position.y);
    if (owner.frame != nullptr) {
        libdecor_frame_translate_coordinate(owner.frame, x, y, &x, &y);
    }
    xdg_positioner* const positioner = xdg_wm_base_create_positioner(wm_base_);
    xdg_positioner_set_size(positioner, wayland::shown_length(s, s.width),
                            wayland::shown_length(s, s.height));
    xdg_positioner_set_anchor_rect(positioner, x, y, 1, 1);
    xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_constraint_adjustment(positioner,
                                             XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                                 XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y |
                                                 XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_X |
                                                 XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y);
    xdg_surface* const parent =
        owner.frame != nullptr ? libdecor_frame_get_xdg_surface(owner.frame) : owner.shell_surface;
    s.shell_surface = xdg_wm_base_get_xdg_surface(wm_base_, s.surface);
    xdg_surface_add_listener(s.shell_surface, &wayland::kSurfaceListener, &s);
    s.popup = xdg_surface_get_popup(s.shell_surface, parent, positioner);
    xdg_popup_add_listener(s.popup, &wayland::kPopupListener, this);
    if (seat_ != nullptr && press_serial_ != 0) {
        xdg_popup_grab(s.popup, seat_, press_serial_);
    }
    xdg_positioner_destroy(positioner);
    s.position = position;
}

// Where the compositor put the popup, back in its owner's client coordinates.
// cppcheck-suppress constParameter ; the listener's type is libwayland's, pointer to non-const
void ShellListeners::popup_configure(void* data, xdg_popup* popup, std::int32_t x, std::int32_t y,
                                     std::int32_t, std::int32_t) {
    auto& b = *static_cast<WaylandBackend*>(data);
    for (auto const& s : b.surfaces_) {
        if (s->popup == popup) {
            int dx = 0;
            int dy = 0;
            wayland::Surface const& owner = b.surface(s->owner, "configure");
            if (owner.frame != nullptr) {
                libdecor_frame_translate_coordinate(owner.frame, 0, 0, &dx, &dy);
            }
            s->position = {LONG(std::lround((x - dx) / owner.units)),
                           LONG(std::lround((y - dy) / owner.units))};
        }
    }
}

// The compositor took the popup down (its owner went, say): the popup is asked to close.
// cppcheck-suppress constParameter ; the listener's type is libwayland's, pointer to non-const
void ShellListeners::popup_done(void* data, xdg_popup* popup) {
    auto& b = *static_cast<WaylandBackend*>(data);
    for (auto const& s : b.surfaces_) {
        if (s->popup == popup) {
            b.push_for(*s, Event::Type::close);
        }
    }
}

void ShellListeners::decoration_error(libdecor*, libdecor_error, char const* message) {
    std::fprintf(stderr, "the window decorations failed: %s\n", text::escaped(message).c_str());
    std::exit(1);
}

int wayland::shown_length(Surface const& s, int length) {
    return int(std::lround(length * s.units));
}

wayland::Surface* WaylandBackend::find(libdecor_frame const* frame) const {
    return surfaces_.find([frame](wayland::Surface const& s) { return s.frame == frame; });
}

// The window keeps its size whatever the configuration proposes. The decorations are
// subsurfaces whose new state (their pixels, where they take input) applies with the next commit
// of the window's own surface: a window already shown commits at once.
void ShellListeners::frame_configure(libdecor_frame* frame, libdecor_configuration* configuration,
                                     void* data) {
    auto& b = *static_cast<WaylandBackend*>(data);
    if (wayland::Surface* const s = b.find(frame)) {
        libdecor_window_state window_state = LIBDECOR_WINDOW_STATE_NONE;
        if (libdecor_configuration_get_window_state(configuration, &window_state)) {
            s->activated = (window_state & LIBDECOR_WINDOW_STATE_ACTIVE) != 0;
        }
        libdecor_state* const state = libdecor_state_new(wayland::shown_length(*s, s->width),
                                                         wayland::shown_length(*s, s->height));
        libdecor_frame_commit(frame, state, configuration);
        libdecor_state_free(state);
        if (s->drawn) {
            wl_surface_commit(s->surface);
        }
        s->configured = true;
    }
}

// cppcheck-suppress constParameter ; the listener's type is libdecor's, pointer to non-const
void ShellListeners::frame_close(libdecor_frame* frame, void* data) {
    auto& b = *static_cast<WaylandBackend*>(data);
    if (wayland::Surface* const s = b.find(frame)) {
        b.push_for(*s, Event::Type::close);
    }
}

void ShellListeners::frame_commit(libdecor_frame* frame, void* data) {
    auto& b = *static_cast<WaylandBackend*>(data);
    if (wayland::Surface* const s = b.find(frame)) {
        wl_surface_commit(s->surface);
    }
}

// An owner going away leaves its owned windows without a parent.
void WaylandBackend::set_parent(wayland::Surface& s, wayland::Surface const* parent) {
    s.owner = parent != nullptr ? parent->id : kNoSurface;
    if (s.frame != nullptr) {
        libdecor_frame_set_parent(s.frame, parent != nullptr ? parent->frame : nullptr);
    } else {
        xdg_toplevel_set_parent(s.toplevel, parent != nullptr ? parent->toplevel : nullptr);
    }
}

// The launcher made its token for the window it expects, the first one shown: the compositor
// weighs it as the launch's input (a click in a menu, a key), where one of the program's own,
// made before any input, would carry none.
void WaylandBackend::activate_mapped(wayland::Surface& s) {
    bool const asked = std::exchange(s.focus_on_map, false);
    if (s.popup != nullptr) {
        return;  // a menu is never focused
    }
    std::string const token = launch_token_.take();
    if (!token.empty() && activation_ != nullptr) {
        xdg_activation_v1_activate(activation_, token.c_str(), s.surface);
        launched_ = true;
        flush();
    } else if (asked) {
        request_activation(s);
    }
}

}  // namespace platform
