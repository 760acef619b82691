// What the X11 backend keeps for one surface: its window and the server-side state it tracks.
#pragma once

#include <X11/Xlib.h>
#include <cairo.h>

#include "platform/backend/backend.h"

namespace platform::x11 {

struct Surface {
    SurfaceId id = kNoSurface;
    Window window = None;
    GC gc = nullptr;
    XIC input_context = nullptr;   // null when the display has no input method
    XImage* image = nullptr;       // header over the backing store's pixels (not owned)
    unsigned long background = 0;  // pixel shown beyond the backing store
    cairo_surface_t* backing = nullptr;
    SurfaceKind kind = SurfaceKind::window;
    double scale = 1;              // the backing store's device pixels per logical pixel
    POINT origin{};                // the client area's corner on the screen, device pixels
    bool shown = false;            // the program wants it on the display
    bool mapped = false;           // the server says it is mapped
    bool map_requested = false;    // asked for by prepare_show, before the window is shown
    bool exposed = false;          // the server has asked for its pixels since it was shown
    bool unmap_requested = false;  // the next unmap is ours, not a minimise
    bool focus_on_map = false;     // activation asked for before the window was mapped
    bool focused = false;
    bool iconic = false;
};

}  // namespace platform::x11
