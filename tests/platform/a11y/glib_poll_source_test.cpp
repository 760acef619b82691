// GLib's main context served by one poll: its timeouts shorten the poll's wait, a ready source
// makes it zero, and its descriptors are dispatched when they are readable.
#include "platform/a11y/glib_poll_source.h"

#include <glib-unix.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using platform::a11y::GLibPollSource;

// One round as the backend makes it: the display's descriptor would come first.
int Round(GLibPollSource& source, int timeout_ms, bool poll_now = true) {
    std::vector<pollfd> fds;
    // prepare changes timeout_ms in place, so the value returned at the end is the wait a real
    // poll would have been given.
    source.prepare(fds, timeout_ms);
    if (poll_now) {
        // A wait of zero collects what is ready without blocking, so no test sits through the
        // timeouts it asks about.
        poll(fds.data(), fds.size(), 0);
    }
    source.dispatch(fds);
    return timeout_ms;
}

class GLibPollSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = g_main_context_new();
        source_ = std::make_unique<GLibPollSource>(context_);
    }
    void TearDown() override {
        // The source works on the context, so it goes first, while the context is still there.
        source_.reset();
        g_main_context_unref(context_);
    }
    guint Attach(GSource* source, GSourceFunc callback, gpointer data) {
        g_source_set_callback(source, callback, data, nullptr);
        guint const id = g_source_attach(source, context_);
        // Attaching gives the context a reference of its own. Dropping the creator's leaves the
        // context as the owner, and the source lives until it is destroyed or the context goes.
        g_source_unref(source);
        return id;
    }

    GMainContext* context_ = nullptr;
    std::unique_ptr<GLibPollSource> source_;
};

gboolean Count(gpointer data) {
    ++*static_cast<int*>(data);
    return G_SOURCE_CONTINUE;
}

TEST_F(GLibPollSourceTest, ATimeoutShortensTheWaitAndAnIdleMakesItZero) {
    int runs = 0;
    EXPECT_EQ(Round(*source_, 1000), 1000) << "an empty context leaves the wait alone";
    EXPECT_EQ(Round(*source_, -1), -1);
    guint const timer = Attach(g_timeout_source_new(5000), Count, &runs);
    int const wait = Round(*source_, -1);
    // The timer was attached a moment ago, so slightly less than 5000 ms may remain; the lower
    // bound leaves a slow machine a second.
    EXPECT_GT(wait, 4000);
    EXPECT_LE(wait, 5000);
    EXPECT_EQ(Round(*source_, 200), 200) << "a shorter wait of the display's stays";
    EXPECT_EQ(runs, 0);
    Attach(g_idle_source_new(), Count, &runs);
    // An idle source is always ready, so 1000 becomes 0. The timer is still seconds away, which is
    // why runs goes from 0 to just 1.
    EXPECT_EQ(Round(*source_, 1000), 0);
    EXPECT_EQ(runs, 1) << "the idle source ran once the round dispatched";
    g_source_remove_by_user_data(&runs);
    (void)timer;
}

struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(ends), 0); }
    ~Pipe() {
        close(ends[0]);
        close(ends[1]);
    }
};

// One byte is taken per dispatch, so two bytes in the pipe need two rounds.
gboolean ReadOne(gint fd, GIOCondition, gpointer data) {
    char byte = 0;
    EXPECT_EQ(read(fd, &byte, 1), 1);
    static_cast<std::string*>(data)->push_back(byte);
    return G_SOURCE_CONTINUE;
}

TEST_F(GLibPollSourceTest, AReadableDescriptorIsDispatched) {
    Pipe pipe;
    std::string read_so_far;
    GSource* watch = g_unix_fd_source_new(pipe.ends[0], G_IO_IN);
    // GLib calls this callback with the descriptor and the condition before the data, as ReadOne
    // takes them, although the setter is typed for a GSourceFunc. Hence the casts.
    g_source_set_callback(watch,
                          reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(ReadOne)),
                          &read_so_far, nullptr);
    g_source_attach(watch, context_);
    g_source_unref(watch);

    std::vector<pollfd> fds;
    int timeout = -1;
    source_->prepare(fds, timeout);
    // The context's own wake-up descriptor comes along.
    EXPECT_EQ(std::count_if(fds.begin(), fds.end(),
                            [&](pollfd const& fd) { return fd.fd == pipe.ends[0]; }),
              1);
    // The context holds no timeout and nothing is ready, so the endless wait stays.
    EXPECT_EQ(timeout, -1);
    source_->dispatch(fds);
    EXPECT_EQ(read_so_far, "") << "nothing was readable";

    ASSERT_EQ(write(pipe.ends[1], "xy", 2), 2);
    // poll reports the pipe readable for as long as bytes remain: the first round reads "x", the
    // second "y".
    Round(*source_, -1);
    Round(*source_, -1);
    EXPECT_EQ(read_so_far, "xy");
    // The context's reference keeps watch valid here. It is destroyed before the pipe closes, so
    // the context never polls a closed descriptor.
    g_source_destroy(watch);
}

}  // namespace
