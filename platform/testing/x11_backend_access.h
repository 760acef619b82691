// The X11 backend's connection, a surface's window and its way of sending images, for tests and
// benchmarks that look at the server's side.
#pragma once

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_surface.h"

namespace platform {

struct X11BackendTestAccess {
    static Display* display(X11Backend const& backend) { return backend.display_; }
    static Window window(X11Backend const& backend, SurfaceId id) {
        return backend.surface(id, "window").window;
    }
    // Whether pixels reach the server through shared memory rather than the connection.
    static bool shares_memory(X11Backend const& backend) { return backend.shm_images_ != nullptr; }
};

}  // namespace platform
