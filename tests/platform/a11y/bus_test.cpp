// The program joins an accessibility bus only when the environment names one: it never starts a
// bus of its own (no autolaunch), and NO_AT_BRIDGE=1 keeps it off the bus altogether.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/a11y/accessibility_module.h"

namespace {

// BusTest saves and clears exactly these names, and TearDown restores only what was saved. A case
// that sets a variable missing from this list would leak it into the tests that follow.
constexpr char const* kNames[] = {"NO_AT_BRIDGE", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS",
                                  "XDG_RUNTIME_DIR"};

struct Case {
    std::string name;
    // A value of "@bus" or "@nobus" is replaced by a folder path in Resolve; other values are set
    // as written.
    std::map<std::string, std::string> environment;  // "@bus": a folder holding a socket "bus"
    bool reachable;
};

// GoogleTest finds this overload through the type's namespace and prints the name where it would
// otherwise dump the bytes of the case.
void PrintTo(Case const& c, std::ostream* out) {
    *out << c.name;
}

// Sets exactly the case's variables for the test and puts the caller's back afterwards.
class BusTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        for (char const* name : kNames) {
            char const* value = std::getenv(name);
            // An unset variable is kept apart from one set to an empty string, so that TearDown
            // can unset the first and restore the second. The value is copied because the pointer
            // from getenv need not survive the unsetenv below.
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
        // The process id keeps test processes that run side by side out of each other's folders.
        folder_ =
            std::filesystem::temp_directory_path() / ("a11y-bus-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_ / "with");
        std::filesystem::create_directories(folder_ / "without");
        socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string const path = (folder_ / "with" / "bus").string();
        // copy writes no terminating zero; the zeroed address and the byte held back supply it.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        // Binding is what creates the socket file. Nothing listens on it, so the RuntimeSocket
        // case expects true without a connection being possible.
        ASSERT_EQ(bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    void TearDown() override {
        close(socket_);
        // Closing a bound socket leaves its file behind, so the folder is removed with its
        // contents.
        std::filesystem::remove_all(folder_);
        for (auto const& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    std::string Resolve(std::string const& value) const {
        if (value == "@bus") {
            return (folder_ / "with").string();
        }
        if (value == "@nobus") {
            return (folder_ / "without").string();
        }
        return value;
    }

    std::map<std::string, std::optional<std::string>> saved_;
    std::filesystem::path folder_;
    int socket_ = -1;
};

TEST_P(BusTest, JoinsOnlyANamedBus) {
    for (auto const& [name, value] : GetParam().environment) {
        setenv(name.c_str(), Resolve(value).c_str(), 1);
    }
    EXPECT_EQ(platform::a11y::bus_reachable(), GetParam().reachable);
}

// A named address is enough for true: no socket is made at the paths given here. An empty address
// counts as none, and NO_AT_BRIDGE refuses the bus at "1" but not at "0".
INSTANTIATE_TEST_SUITE_P(
    Cases, BusTest,
    ::testing::Values(
        Case{"Nothing", {}, false},
        Case{"SessionBus", {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1/bus"}}, true},
        Case{"EmptySessionAddress", {{"DBUS_SESSION_BUS_ADDRESS", ""}}, false},
        Case{"AccessibilityBus", {{"AT_SPI_BUS_ADDRESS", "unix:path=/tmp/a11y"}}, true},
        Case{"RuntimeSocket", {{"XDG_RUNTIME_DIR", "@bus"}}, true},
        Case{"RuntimeFolderWithoutSocket", {{"XDG_RUNTIME_DIR", "@nobus"}}, false},
        Case{"BridgeRefused",
             {{"NO_AT_BRIDGE", "1"}, {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/x"}},
             false},
        Case{"BridgeNotRefused",
             {{"NO_AT_BRIDGE", "0"}, {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/x"}},
             true}),
    [](auto const& info) { return info.param.name; });

}  // namespace
