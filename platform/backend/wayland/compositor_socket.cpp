/*
 * Finds the path of the compositor's socket and connects to it without waiting past a deadline. An
 * empty path, which stands for an unset or empty runtime directory, fails in connect_compositor
 * with ENOENT before a socket is made. The caller owns the descriptor returned.
 */
#include "platform/backend/wayland/compositor_socket.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform::wayland {
namespace {

// A Unix socket's connect waits for room in a full listen queue for the socket's send timeout,
// then fails with EAGAIN: the timeout bounds it. Zero is no timeout.
bool set_send_timeout(int fd, std::chrono::microseconds timeout) {
    timeval value{};
    value.tv_sec = static_cast<time_t>(timeout.count() / 1000000);
    value.tv_usec = static_cast<suseconds_t>(timeout.count() % 1000000);
    return setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &value, sizeof value) == 0;
}

}  // namespace

std::string compositor_socket_path(char const* display_name) {
    char const* name = display_name != nullptr ? display_name : std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr) {
        name = "wayland-0";
    }
    if (name[0] == '/') {
        return name;
    }
    char const* const runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] == '\0') {
        return {};
    }
    return std::string(runtime) + "/" + name;
}

int connect_compositor(std::string const& path, std::chrono::steady_clock::time_point deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The size must stay below that of sun_path, as the copy below includes the terminating null.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        errno = path.empty() ? ENOENT : ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int const fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    for (;;) {
        // Rounded up, so 300 ns left still allows an attempt of 1 microsecond. Zero must stop the
        // loop, since as a send timeout it would mean no limit.
        auto const left = std::chrono::ceil<std::chrono::microseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            errno = EAGAIN;
            break;
        }
        if (!set_send_timeout(fd, left)) {
            break;
        }
        if (connect(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) == 0) {
            // The send timeout outlives connect, so it is cleared or later writes would inherit
            // it.
            if (set_send_timeout(fd, std::chrono::microseconds(0))) {
                return fd;
            }
            break;
        }
        // Only a signal's interruption is retried, with the time left worked out anew.
        if (errno != EINTR) {
            break;
        }
    }
    // close may overwrite errno, which the caller reads.
    int const error = errno;
    close(fd);
    errno = error;
    return -1;
}

}  // namespace platform::wayland
