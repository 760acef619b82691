// Long use of the program: a thousand cycles of choosing a square, START, RESET, PROGRESS and the
// About box in one session, and a thousand runs of the program. Neither the live objects nor the
// heap in use may grow with the number of cycles.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "engine/board.h"
#include "platform/testing/inspection.h"
#include "platform/user/user.h"
#include "resources/resource.h"
#include "tests/robustness/heap_in_use.h"
#include "tests/robustness/invariants.h"
#include "tests/window/program_fixture.h"

namespace robustness {
namespace {

constexpr int kCycles = 1000;
constexpr int kWarmCycles = 10;
// What the heap in use may differ by between the two samples, whatever the number of cycles: a
// leak of even a few bytes a cycle goes over it.
constexpr std::ptrdiff_t kHeapSlack = 4096;

struct Sample {
    std::size_t heap = 0;
    platform::user::LiveCounts counts;
};

class LongSessionTest : public ProgramTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(HeapCountIsExact()) << "run with " << kExactHeapSetting << ", as CTest does";
        ProgramTest::SetUp();
        display.keep_present_log(false);
    }

    Sample Measure() {
        display.clear_logs();
        return {HeapInUse(), platform::user::live_counts()};
    }

    // Counts that differ from the first cycle's, kept once.
    void CompareCounts(int cycle) {
        platform::user::LiveCounts const now = platform::user::live_counts();
        if (!firstCounts) {
            firstCounts = now;
        } else if (now != *firstCounts && !countsChanged) {
            countsChanged = "after cycle " + std::to_string(cycle) + ": " + Describe(now) +
                            ", after the first " + Describe(*firstCounts);
        }
    }

    void ExpectNoGrowth(Sample const& warm, Sample const& late) const {
        std::printf("heap in use after %d cycles %zu bytes, after %d cycles %zu bytes; live %s\n",
                    kWarmCycles, warm.heap, kCycles, late.heap, Describe(late.counts).c_str());
        EXPECT_EQ(late.counts, warm.counts);
        EXPECT_LE(std::ptrdiff_t(late.heap) - std::ptrdiff_t(warm.heap), kHeapSlack)
            << "after " << kWarmCycles << " cycles " << warm.heap << " bytes, after " << kCycles
            << " cycles " << late.heap << " bytes";
    }

    std::optional<platform::user::LiveCounts> firstCounts;
    std::optional<std::string> countsChanged;
};

TEST_F(LongSessionTest, AThousandCyclesInOneSessionHoldNoMoreThanTen) {
    int cycle = 1;
    std::vector<Step> const actions = {
        [&] { ClickBox((cycle * 7) % kSquareCount); },
        [&] { ClickControl(IDC_START); },
        [&] { ClickControl(IDC_RESET); },
        [&] { ClickControl(IDC_PROGRESS); },
        [&] { ChooseAboutFromSystemMenu(); },
        [&] { display.key(VK_ESCAPE); },
        [&] { ClickControl(IDC_LIVE_DISPLAY); },
        [&] { ClickControl(IDC_LIVE_DISPLAY); },
    };
    Sample warm;
    Sample late;
    std::size_t next = 0;
    // One step queued at a time, so that what the test holds does not shrink as the cycles pass.
    Step step = [&] {
        if (next == actions.size()) {
            ASSERT_EQ(display.surfaces().size(), 1u) << "the About box closed";
            ASSERT_EQ(display.sleeps().size(), 128u) << "START and PROGRESS replayed";
            CompareCounts(cycle);
            if (cycle == kWarmCycles) {
                warm = Measure();
            } else if (cycle == kCycles) {
                late = Measure();
                return;
            }
            display.clear_logs();
            next = 0;
            ++cycle;
        }
        actions[next++]();
        display.on_idle(step);
    };
    display.on_idle(step);
    Run({});
    EXPECT_EQ(cycle, kCycles);
    EXPECT_FALSE(countsChanged) << *countsChanged;
    ExpectNoGrowth(warm, late);
    EXPECT_EQ(platform::user::live_counts(), countsAtStart);
}

TEST_F(LongSessionTest, AThousandRunsOfTheProgramHoldNoMoreThanTen) {
    Sample warm;
    Sample late;
    for (int run = 1; run <= kCycles; ++run) {
        int const square = (run * 5) % kSquareCount;
        Run({[this, square] { ClickBox(square); }, [this] { ClickControl(IDC_START); },
             [this] { ChooseAboutFromSystemMenu(); }, [this] { display.key(VK_ESCAPE); },
             [this] { display.key(VK_ESCAPE); }});
        ASSERT_TRUE(display.surfaces().empty());
        ASSERT_EQ(platform::user::live_counts(), countsAtStart) << "after run " << run;
        if (run == kWarmCycles) {
            warm = Measure();
        } else if (run == kCycles) {
            late = Measure();
        }
        display.clear_logs();
    }
    ExpectNoGrowth(warm, late);
}

}  // namespace
}  // namespace robustness
