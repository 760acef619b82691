// The compositor's socket: where libwayland would look for it, and a connection that gives up at
// its deadline when the socket's listen queue is full instead of waiting for room.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/wayland/compositor_socket.h"

namespace {

using platform::wayland::compositor_socket_path;
using platform::wayland::connect_compositor;

// Sets an environment variable (null: unsets it) for the test's time.
class ScopedVariable {
public:
    ScopedVariable(char const* name, char const* value) : name_(name) {
        // The old value is copied into old_ before setenv or unsetenv runs, because either call
        // may invalidate the pointer that getenv returned.
        if (char const* const old = std::getenv(name)) {
            old_ = old;
        }
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    // Runs at the end of the enclosing scope, also when an assertion leaves the test early; an
    // empty old_ leads to unsetenv.
    ~ScopedVariable() { old_.empty() ? unsetenv(name_) : setenv(name_, old_.c_str(), 1); }
    ScopedVariable(ScopedVariable const&) = delete;
    ScopedVariable& operator=(ScopedVariable const&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    char const* name_;
    std::string old_;
};

// A null display_name means that the caller names no compositor, a null wayland_display or runtime
// that the variable is unset. An empty path means that no socket path can be formed.
struct PathCase {
    char const* what;
    char const* display_name;
    char const* wayland_display;
    char const* runtime;
    std::string path;
};

PathCase const kPaths[] = {
    {"a name in the runtime folder", "wayland-1", nullptr, "/run/user/7", "/run/user/7/wayland-1"},
    {"an absolute path as it is", "/tmp/compositor", nullptr, nullptr, "/tmp/compositor"},
    {"WAYLAND_DISPLAY without a name", nullptr, "sway-2", "/run/x", "/run/x/sway-2"},
    {"wayland-0 without either", nullptr, nullptr, "/run/x", "/run/x/wayland-0"},
    {"no runtime folder for a relative name", "wayland-1", nullptr, nullptr, ""},
    {"an empty runtime folder is none", "wayland-1", nullptr, "", ""},
};

TEST(CompositorSocket, PathIsWhereLibwaylandLooks) {
    for (PathCase const& c : kPaths) {
        // Both variables are set anew for each row and put back at the end of the iteration, so no
        // row sees another's environment or that of the user's own session.
        ScopedVariable const display("WAYLAND_DISPLAY", c.wayland_display);
        ScopedVariable const runtime("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(compositor_socket_path(c.display_name), c.path) << c.what;
    }
}

// A listening socket in a folder of the test's own, with its listen queue filled (backlog 0) or
// with room for a connection.
class CompositorSocketListener : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's unique name over the six X's, so this has to be a writable
        // array and not a pointer to a literal.
        char folder[] = "/tmp/compositor-socket-test.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        path_ = folder_ + "/wayland-0";
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // copy adds no terminating null; the zeroed address supplies it. The path has 44
        // characters, well within sun_path.
        path_.copy(address.sun_path, path_.size());
        // The socket is bound but not yet listening: each test calls listen itself, since the
        // backlog is what differs between them.
        ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr const*>(&address), sizeof address), 0);
    }
    void TearDown() override {
        for (int fd : waiting_) {
            close(fd);
        }
        close(listener_);
        // rmdir removes only an empty folder, so the socket's file has to go first.
        unlink(path_.c_str());
        rmdir(folder_.c_str());
    }

    // Connections of the test's own until the queue takes no more.
    void fill_queue() {
        // Even with a backlog of 0 Linux lets a connection wait, so the loop below goes on until
        // one is refused instead of counting on a number.
        ASSERT_EQ(listen(listener_, 0), 0);
        for (;;) {
            // Non-blocking, because a blocking connect to a full queue would wait for room and
            // hang the test; this one fails with EAGAIN.
            int const fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            path_.copy(address.sun_path, path_.size());
            // Stored before connecting, so that TearDown closes the refused socket too. The others
            // must stay open to keep their places in the queue.
            waiting_.push_back(fd);
            if (connect(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0) {
                ASSERT_EQ(errno, EAGAIN);
                return;
            }
        }
    }

    std::string folder_;
    std::string path_;
    int listener_ = -1;
    std::vector<int> waiting_;
};

TEST_F(CompositorSocketListener, ConnectsWhereTheQueueHasRoom) {
    ASSERT_EQ(listen(listener_, 4), 0);
    // Nobody accepts here: a Unix stream connection is complete for the client once it is in the
    // queue.
    int const fd =
        connect_compositor(path_, std::chrono::steady_clock::now() + std::chrono::seconds(5));
    ASSERT_GE(fd, 0);
    close(fd);
}

TEST_F(CompositorSocketListener, GivesUpAtTheDeadlineWhileTheQueueIsFull) {
    fill_queue();
    // fill_queue ends with errno at EAGAIN, which would satisfy the check below even if
    // connect_compositor never set it.
    errno = 0;
    EXPECT_EQ(
        connect_compositor(path_, std::chrono::steady_clock::now() + std::chrono::milliseconds(50)),
        -1);
    EXPECT_EQ(errno, EAGAIN);
}

TEST(CompositorSocket, NoPathIsNoConnection) {
    // The empty path is what compositor_socket_path gives when it finds no runtime folder, so it
    // must fail as a missing socket does.
    EXPECT_EQ(connect_compositor("", std::chrono::steady_clock::now() + std::chrono::seconds(1)),
              -1);
    EXPECT_EQ(errno, ENOENT);
    // 200 characters are more than sun_path can hold, which is 108 bytes on Linux.
    EXPECT_EQ(connect_compositor(std::string(200, 'x'),
                                 std::chrono::steady_clock::now() + std::chrono::seconds(1)),
              -1);
    EXPECT_EQ(errno, ENAMETOOLONG);
}

}  // namespace
