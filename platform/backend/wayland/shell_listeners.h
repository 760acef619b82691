// The listeners of the shell's objects (the registry, outputs, xdg surfaces, libdecor frames,
// activation tokens): static functions with access to the backend, shared by the files that
// implement it.
#pragma once

#include <libdecor.h>
#include <wayland-client.h>

#include <cstdint>

#include "fractional-scale-v1-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform::wayland {

// Each function has the signature its listener table requires and gets its object back through the
// data pointer given at registration, mostly the backend. The empty ones fill slots for events
// that the backend ignores, since libwayland aborts when an event meets a null handler.
struct ShellListeners {
    static void global(void* data, wl_registry* registry, std::uint32_t name, char const* interface,
                       std::uint32_t version);
    static void global_remove(void*, wl_registry*, std::uint32_t) {}
    static void output_scale(void* data, wl_output* output, std::int32_t factor);
    static void output_done(void* data, wl_output* output);
    static void output_mode(void* data, wl_output* output, std::uint32_t flags, std::int32_t width,
                            std::int32_t height, std::int32_t refresh);
    static void surface_enter(void* data, wl_surface* surface, wl_output* output);
    static void surface_leave(void* data, wl_surface* surface, wl_output* output);
    static void ping(void* data, xdg_wm_base* wm_base, std::uint32_t serial);
    // The protocol wants this serial acknowledged before the commit that answers the configure.
    static void surface_configure(void* data, xdg_surface* shell_surface, std::uint32_t serial);
    static void toplevel_configure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}
    static void toplevel_close(void* data, xdg_toplevel* toplevel);
    static void popup_configure(void* data, xdg_popup* popup, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t height);
    static void popup_done(void* data, xdg_popup* popup);
    // Fills its slot only: the event belongs to version 3 of the shell, and the backend binds
    // version 2 at most.
    static void popup_repositioned(void*, xdg_popup*, std::uint32_t) {}
    // The protocol counts scale in 120ths, so 180 stands for 1.5.
    static void preferred_scale(void* data, wp_fractional_scale_v1* fractional,
                                std::uint32_t scale);
    // Here data is the ActivationRequest, not the backend; the request leads to both the backend
    // and the surface.
    static void activation_done(void* data, xdg_activation_token_v1* token, char const* text);
    static void decoration_error(libdecor*, libdecor_error, char const* message);
    // libdecor passes data last, where libwayland passes it first.
    static void frame_configure(libdecor_frame* frame, libdecor_configuration* configuration,
                                void* data);
    static void frame_close(libdecor_frame* frame, void* data);
    static void frame_commit(libdecor_frame* frame, void* data);
    static void frame_dismiss_popup(libdecor_frame*, char const*, void*) {}
};

// For the probe at connection and for every surface.
extern wp_fractional_scale_v1_listener const kFractionalListener;

}  // namespace platform::wayland
