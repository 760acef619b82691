// The X11 backend's connection and a surface's window, for tests and benchmarks that look at the
// server's side.
#pragma once

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_surface.h"

namespace platform {

struct X11BackendTestAccess {
    static Display* display(X11Backend const& backend) { return backend.display_; }
    static Window window(X11Backend const& backend, SurfaceId id) {
        return backend.surface(id, "window").window;
    }
};

}  // namespace platform
