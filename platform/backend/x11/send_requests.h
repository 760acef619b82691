// Sending what Xlib has buffered without reading the connection.
#pragma once

#include <X11/Xlib.h>

namespace platform::x11 {

// Hands every buffered request to the server, as XFlush does, without XFlush's read of what the
// server has sent (a system call of its own, on every repaint); the backend reads the connection
// on its own schedule.
void send_requests(Display* display);

}  // namespace platform::x11
