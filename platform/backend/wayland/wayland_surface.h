// What the Wayland backend keeps for one surface: its protocol objects, its buffers and the state
// of its mapping.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/wayland/buffer_pool.h"

struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct xdg_popup;
struct zxdg_toplevel_decoration_v1;
struct wp_viewport;
struct wp_fractional_scale_v1;
struct libdecor_frame;
struct wl_output;

namespace platform::wayland {

inline constexpr std::string_view kName = "WaylandBackend";

struct Surface;
// The surface's size in the compositor's logical units.
int shown_length(Surface const& s, int length);

struct Surface {
    SurfaceId id = kNoSurface;
    SurfaceId owner = kNoSurface;
    wl_surface* surface = nullptr;
    xdg_surface* shell_surface = nullptr;  // with compositor-side decorations
    xdg_toplevel* toplevel = nullptr;
    xdg_popup* popup = nullptr;  // a menu, in place of the toplevel
    POINT position{};            // a popup's top-left corner in its owner's client area
    zxdg_toplevel_decoration_v1* decoration = nullptr;
    libdecor_frame* frame = nullptr;  // with client-side decorations
    wp_viewport* viewport = nullptr;
    wp_fractional_scale_v1* fractional = nullptr;
    cairo_surface_t* backing = nullptr;
    int width = 0;  // logical size
    int height = 0;
    int buffer_width = 0;  // the backing store's device size
    int buffer_height = 0;
    double scale = 1;  // the backing store's
    // The compositor's logical units for one of the layer's: 1, unless a scale given at open
    // differs from the compositor's, when the window is as many pixels as the backing store.
    double units = 1;
    std::vector<wl_output*> outputs;  // the outputs it is shown on
    std::string title;
    std::unique_ptr<BufferPool> buffers;
    bool shown = false;       // the program wants it on the display
    bool configured = false;  // the compositor has sent its first configure since the map
    bool drawn = false;       // its first whole frame is up since then
    bool focus_on_map = false;
    bool focused = false;    // has the keyboard: the active window
    bool activated = false;  // the compositor's last configure of its libdecor frame said so
    PointerShape pointer_shape = PointerShape::arrow;
};

}  // namespace platform::wayland
