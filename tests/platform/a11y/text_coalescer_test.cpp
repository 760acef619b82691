// A box's text is reported at once after a quiet interval, later changes within the interval
// wait, and the last one is always reported once the interval has passed.
#include "platform/a11y/text_coalescer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::a11y::TextCoalescer;
using Ms = std::chrono::milliseconds;

// Something that happens at a time: a change of key 'a' or 'b', or a flush ('*').
struct Moment {
    // In milliseconds. The times are handed to the coalescer, which lets the test run without
    // sleeping.
    int at;
    char what;
};

struct Case {
    std::string name;
    std::vector<Moment> moments;
    std::vector<std::string> reports;  // "key@time"
};

void PrintTo(Case const& c, std::ostream* out) {
    *out << c.name;
}

class CoalescerTest : public ::testing::TestWithParam<Case> {};

TEST_P(CoalescerTest, ReportsAtTheRightTimes) {
    TextCoalescer<char> coalescer(Ms(50));
    std::vector<std::string> reports;
    for (Moment const& m : GetParam().moments) {
        if (m.what == '*') {
            // A flush reports each key whose wait is over, noted at the time of the flush and not
            // at the time it fell due.
            for (char key : coalescer.due(Ms(m.at))) {
                reports.push_back(std::string(1, key) + "@" + std::to_string(m.at));
            }
        } else if (coalescer.changed(m.what, Ms(m.at))) {
            reports.push_back(std::string(1, m.what) + "@" + std::to_string(m.at));
        }
    }
    EXPECT_EQ(reports, GetParam().reports);
    // Each case must flush late enough to empty the coalescer, or it fails here.
    EXPECT_FALSE(coalescer.next_due().has_value()) << "a change is left unreported";
}

// In the burst, 'a' is reported at 0, the changes at 10 and 20 wait, the flush at 49 is a
// millisecond early and the one at 50 gives a single report. After a late report at 70 the next is
// due at 120, so 119 gives nothing. In the last case the change at 60 comes after the interval,
// but still waits because the one from 10 has not been reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoalescerTest,
    ::testing::Values(
        Case{"OneChange", {{0, 'a'}}, {"a@0"}},
        Case{"SlowChangesEachAtOnce", {{0, 'a'}, {50, 'a'}, {600, 'a'}}, {"a@0", "a@50", "a@600"}},
        Case{"ABurstGivesItsFirstAndItsLast",
             {{0, 'a'}, {10, 'a'}, {20, 'a'}, {49, '*'}, {50, '*'}},
             {"a@0", "a@50"}},
        Case{"AfterALateReportTheIntervalStartsAgain",
             {{0, 'a'}, {10, 'a'}, {70, '*'}, {80, 'a'}, {119, '*'}, {120, '*'}},
             {"a@0", "a@70", "a@120"}},
        Case{"KeysAreIndependent",
             {{0, 'a'}, {5, 'b'}, {10, 'a'}, {20, 'b'}, {50, '*'}, {55, '*'}},
             {"a@0", "b@5", "a@50", "b@55"}},
        Case{"AWaitingChangeHoldsLaterOnesBackToo",
             {{0, 'a'}, {10, 'a'}, {60, 'a'}, {60, '*'}},
             {"a@0", "a@60"}}),
    [](auto const& info) { return info.param.name; });

TEST(CoalescerTest, NextDueIsTheEarliestWaitingChange) {
    TextCoalescer<char> coalescer(Ms(50));
    EXPECT_FALSE(coalescer.next_due().has_value());
    coalescer.changed('a', Ms(0));
    coalescer.changed('b', Ms(20));
    EXPECT_FALSE(coalescer.next_due().has_value()) << "both were reported at once";
    coalescer.changed('b', Ms(30));
    coalescer.changed('a', Ms(40));
    // The interval runs from the last report, not from the waiting change: 'a' was reported at 0
    // and is due at 50, though it changed at 40. 'b' was reported at 20, hence 70 below.
    EXPECT_EQ(coalescer.next_due(), Ms(50));
    coalescer.due(Ms(50));
    EXPECT_EQ(coalescer.next_due(), Ms(70));
    // Forgetting a key drops its waiting change as well.
    coalescer.forget('b');
    EXPECT_FALSE(coalescer.next_due().has_value()) << "a forgotten key still waits";
}

}  // namespace
