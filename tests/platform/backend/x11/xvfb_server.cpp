#include "tests/platform/backend/x11/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace x11_test {
namespace {

constexpr int kStartTimeoutMs = 10000;

// Xvfb picks a free display number itself and writes it to the -displayfd descriptor once it
// is ready, so parallel test processes never race for a number.
std::string read_display_number(int fd) {
    std::string number;
    char c = 0;
    pollfd readable{fd, POLLIN, 0};
    while (poll(&readable, 1, kStartTimeoutMs) > 0 && read(fd, &c, 1) == 1 && c != '\n') {
        number += c;
    }
    return number;
}

}  // namespace

XvfbServer::XvfbServer(std::vector<std::string> const& options) {
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("cannot create a pipe for Xvfb");
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::string const fd = std::to_string(fds[1]);
    // -noreset: by default the server resets whenever its last client leaves, and refuses
    // connections while it does.
    std::vector<char const*> argv = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                                     "1024x768x24", "-nolisten",  "tcp",      "-noreset"};
    for (std::string const& option : options) {
        argv.push_back(option.c_str());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int const spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr,
                                     const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string const number = spawned == 0 ? read_display_number(fds[0]) : std::string{};
    close(fds[0]);
    if (number.empty()) {
        if (spawned == 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    }
    display_name_ = ":" + number;
}

XvfbServer::~XvfbServer() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

std::string const& shared_display() {
    static XvfbServer const server;
    static std::string const name = [] {
        setenv("DISPLAY", server.display_name().c_str(), 1);
        return server.display_name();
    }();
    return name;
}

}  // namespace x11_test
