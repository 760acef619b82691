// Sessions: short random ones, their repeatability, and lists written by hand as a failing seed
// prints them.
#include <gtest/gtest.h>

#include "platform/constants.h"
#include "resources/resource.h"
#include "tests/robustness/event_generator.h"
#include "tests/robustness/session_expect.h"

namespace robustness {
namespace {

TEST(SessionTest, AShortRandomSessionKeepsEveryInvariant) {
    // The arguments are the seed and the number of events; the expectations below hold for this
    // list, and another seed may need them looked at again.
    Outcome const outcome = RunSessionInChild(RandomEvents(99, 600));
    // Stops here on a failure, since after a crash the counters are zero and the checks below
    // would only add noise.
    ASSERT_TRUE(outcome.ok()) << Describe(outcome);
    EXPECT_EQ(outcome.events_given, 600u);
    // More than one run shows that the session closed the program and went on with a new one.
    EXPECT_GT(outcome.program_runs, 1);
    EXPECT_GT(outcome.pauses, 0u);
    // Without this the test could pass on a list that never opens the About box.
    EXPECT_GT(outcome.coverage.about_open, 0u);
}

TEST(SessionTest, TheSameEventsGiveTheSameSession) {
    std::vector<Event> const events = RandomEvents(5, 400);
    // Each session has its own child, so the second starts from the same process state as the
    // first. Comparing the descriptions covers the counters, the heap growth and the coverage
    // together.
    Outcome const a = RunSessionInChild(events);
    Outcome const b = RunSessionInChild(events);
    ASSERT_TRUE(a.ok()) << Describe(a);
    EXPECT_EQ(Describe(a), Describe(b));
}

TEST(SessionTest, EveryKindOfEventWrittenByHand) {
    // The order matters: each event acts on what the ones before it left, and after one that
    // closes the board the rest goes to a newly started program.
    ExpectEveryCheckHolds({
        ClickControl{SquareBoxId(19), 500, 500},
        Type{"\303\251a\342\202\254"},
        Key{VK_LEFT},
        Space{},
        ClickControl{IDC_LIVE_DISPLAY, 500, 500},
        During{Trigger::present,
               40,
               {ClickControl{IDC_START, 500, 500}},
               {ClickControl{IDC_LIVE_DISPLAY, 500, 500}, Type{"z"}}},
        During{Trigger::sleep, 10, {ClickControl{IDC_PROGRESS, 500, 500}}, {Key{VK_TAB}, Space{}}},
        SystemMenu{false, MenuChoice::about_letter, 0},
        ClickAt{Target::board, 30, 30},
        FocusOut{},
        FocusIn{Target::board},
        Key{VK_RETURN},
        SystemMenu{true, MenuChoice::down_enter, 1},
        Close{Target::newest},
        Minimise{},
        ClickAt{Target::board, 10, 10, MouseButton::right},
        Restore{},
        Key{VK_TAB, platform::kShift},
        Key{VK_F1},
        During{Trigger::sleep, 64, {ClickControl{IDC_PROGRESS, 500, 500}}, {Close{Target::board}}},
        ClickControl{SquareBoxId(63), 10, 990, MouseButton::right},
        Key{VK_F4, platform::kAlt},
        SystemMenu{false, MenuChoice::close_letter, 0},
    });
}

}  // namespace
}  // namespace robustness
