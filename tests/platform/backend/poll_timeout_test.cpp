// A wait's deadline as the timeout of one poll.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "platform/backend/common/unix_backend.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST(PollTimeout, NoDeadlineIsNoLimitAndAPassedOneIsNoWait) {
    EXPECT_EQ(platform::poll_timeout(Clock::time_point::max()), -1);
    EXPECT_EQ(platform::poll_timeout(Clock::now() - milliseconds(5)), 0);
}

// A wait never ends before its deadline: part of a millisecond counts as a whole one.
TEST(PollTimeout, RoundsUpToWholeMilliseconds) {
    int const timeout = platform::poll_timeout(Clock::now() + std::chrono::microseconds(40'500));
    EXPECT_GE(timeout, 40);
    EXPECT_LE(timeout, 41);
    EXPECT_NE(platform::poll_timeout(Clock::now() + std::chrono::microseconds(900)), 0);
}

TEST(PollTimeout, AFarDeadlineIsTheLongestTimeout) {
    EXPECT_EQ(platform::poll_timeout(Clock::now() + std::chrono::hours(24 * 365 * 100)),
              std::numeric_limits<int>::max());
}

}  // namespace
