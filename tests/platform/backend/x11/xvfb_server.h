// A private X server (Xvfb) on a display number of its own, for tests and benchmarks.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace x11_test {

class XvfbServer {
public:
    // Starts Xvfb with one 1024x768x24 screen, and these options of its command line after its
    // own ("-extension MIT-SHM", "-listen tcp"), and waits until it accepts connections; throws
    // std::runtime_error when it cannot be started.
    explicit XvfbServer(std::vector<std::string> const& options = {});
    ~XvfbServer();
    XvfbServer(XvfbServer const&) = delete;
    XvfbServer& operator=(XvfbServer const&) = delete;

    std::string const& display_name() const { return display_name_; }
    // The display number alone ("7" of ":7"), for names that reach it otherwise ("localhost:7").
    std::string display_number() const { return display_name_.substr(1); }

private:
    pid_t pid_ = -1;
    std::string display_name_;
};

// The display of one server shared by the whole process, started on first use; DISPLAY is set
// to it, so that child processes (xdotool) reach it too.
std::string const& shared_display();

}  // namespace x11_test
