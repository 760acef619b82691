// A private compositor for tests: sway with the headless backend and the pixman renderer, in a
// runtime folder of its own. Sway refuses to run as root, so under root it runs as the
// unprivileged user 65534 (whose socket root may still use).
#pragma once

#include <sys/types.h>

#include <string>

namespace wayland_test {

class SwayServer {
public:
    // Starts sway and waits until its socket takes connections; throws std::runtime_error when
    // it cannot be started.
    SwayServer();
    ~SwayServer();
    SwayServer(SwayServer const&) = delete;
    SwayServer& operator=(SwayServer const&) = delete;

    std::string const& runtime_dir() const { return runtime_dir_; }
    std::string const& socket_name() const { return socket_name_; }

private:
    pid_t pid_ = -1;
    std::string folder_;
    std::string runtime_dir_;
    std::string socket_name_;
};

// One server shared by the whole process, started on first use; XDG_RUNTIME_DIR and
// WAYLAND_DISPLAY are set to it.
SwayServer const& shared_sway();

}  // namespace wayland_test
