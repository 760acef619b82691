// The connection to the compositor's socket, made within a bound: a compositor that has stopped
// with clients waiting, or a socket that never accepts, has a full listen queue, where a plain
// connect would wait for as long as the queue stays full.
#pragma once

#include <chrono>
#include <string>

namespace platform::wayland {

// Where libwayland looks for the compositor named `display_name` (null: $WAYLAND_DISPLAY, else
// "wayland-0"): an absolute path as it is, else a name in $XDG_RUNTIME_DIR. Empty when the name is
// relative and XDG_RUNTIME_DIR is not set.
std::string compositor_socket_path(char const* display_name);

// A socket connected to the compositor at `path` by `deadline`, for wl_display_connect_to_fd;
// -1 (errno telling why, EAGAIN when the listen queue stayed full) when there is none.
int connect_compositor(std::string const& path, std::chrono::steady_clock::time_point deadline);

}  // namespace platform::wayland
