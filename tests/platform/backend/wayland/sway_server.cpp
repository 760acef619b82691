/*
 * Starts sway in a child process with a temporary folder, a config file and an environment of its
 * own, then polls the runtime folder until a Wayland socket there accepts a connection. The
 * destructor stops the process and removes the folder. shared_sway wraps one such server for the
 * whole process and points the environment at it, so it has to be called before a backend is
 * opened.
 */
#include "tests/platform/backend/wayland/sway_server.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>

namespace wayland_test {
namespace {

constexpr uid_t kUnprivileged = 65534;
constexpr auto kStartTimeout = std::chrono::seconds(10);

// Whether the socket accepts connections yet: sway creates it before it listens on it.
bool accepts(std::string const& path) {
    int const fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    bool const connected =
        connect(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// Runs in the forked child and does not return: it either becomes sway or leaves through _exit,
// which skips the exit handlers and buffered output inherited from the parent.
void exec_sway(std::string const& folder, std::string const& runtime_dir) {
    int const null = open("/dev/null", O_RDWR);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // Cleared so that the variables of the session running the tests do not reach sway.
    clearenv();
    setenv("PATH", "/usr/bin:/bin", 1);
    setenv("HOME", folder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime_dir.c_str(), 1);
    setenv("WLR_BACKENDS", "headless", 1);
    setenv("WLR_RENDERER", "pixman", 1);
    setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
    // The groups go before the user, since a process that has given up root may no longer change
    // them.
    if (getuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kUnprivileged) != 0 || setuid(kUnprivileged) != 0)) {
        _exit(126);
    }
    std::string const config = folder + "/config";
    execlp("sway", "sway", "-c", config.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

}  // namespace

SwayServer::SwayServer() {
    char name[] = "/tmp/sautelon-sway.XXXXXX";
    if (mkdtemp(name) == nullptr) {
        throw std::runtime_error("no folder for sway");
    }
    folder_ = name;
    runtime_dir_ = folder_ + "/run";
    // mkdtemp makes the folder for its owner alone; the unprivileged user must be able to enter it
    // and read the config.
    chmod(folder_.c_str(), 0755);
    mkdir(runtime_dir_.c_str(), 0700);
    if (getuid() == 0 && chown(runtime_dir_.c_str(), kUnprivileged, kUnprivileged) != 0) {
        throw std::runtime_error("cannot give sway its runtime folder");
    }
    std::ofstream(folder_ + "/config") << "output HEADLESS-1 resolution 1024x768 position 0 0\n";
    chmod((folder_ + "/config").c_str(), 0644);
    pid_ = fork();
    if (pid_ == 0) {
        exec_sway(folder_, runtime_dir_);
    }
    auto const deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (socket_name_.empty() && std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        for (auto const& entry : std::filesystem::directory_iterator(runtime_dir_, error)) {
            std::string const file = entry.path().filename();
            // The lock file beside the socket also starts with "wayland-", so the type is checked
            // too.
            if (file.starts_with("wayland-") && entry.is_socket() &&
                accepts(entry.path().string())) {
                socket_name_ = file;
            }
        }
        if (socket_name_.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (socket_name_.empty()) {
        this->~SwayServer();
        throw std::runtime_error("sway did not start");
    }
}

SwayServer::~SwayServer() {
    // When fork fails pid_ is -1, and kill with -1 would signal every process it may reach.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Waits for sway to end before its folder is removed.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

SwayServer const& shared_sway() {
    // Initialised once, on the first call, and destroyed at normal process exit, which stops sway.
    static std::unique_ptr<SwayServer> const server = [] {
        auto s = std::make_unique<SwayServer>();
        setenv("XDG_RUNTIME_DIR", s->runtime_dir().c_str(), 1);
        setenv("WAYLAND_DISPLAY", s->socket_name().c_str(), 1);
        return s;
    }();
    return *server;
}

}  // namespace wayland_test
