// Work run in a child process: its result, or how it died.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "tests/robustness/child_process.h"

namespace robustness {
namespace {

// Each row ends the child in a different way. The death texts are compared whole, so they depend
// on the signal names that the platform's strsignal gives.
TEST(ChildProcessTest, GivesTheResultOrHowTheChildDied) {
    struct Case {
        char const* name;
        std::function<std::string()> work;
        bool clean;
        char const* output;
        char const* death;
    };
    Case const cases[] = {
        {"returns", [] { return std::string("result\nwith two lines"); }, true,
         "result\nwith two lines", ""},
        {"aborts", []() -> std::string { std::abort(); }, false, "",
         "killed by signal 6 (Aborted)"},
        {"exits", []() -> std::string { _exit(3); }, false, "", "exit status 3"},
        {"hangs",
         []() -> std::string {
             // pause returns after a handled signal, so the loop keeps the work from ever
             // finishing; only the alarm ends it.
             for (;;) {
                 pause();
             }
         },
         false, "", "killed by signal 14 (Alarm clock)"},
    };
    // The one-second limit matters only to the hanging row, which makes the test last about a
    // second.
    for (Case const& c : cases) {
        ChildResult const result = RunInChild(c.work, std::chrono::seconds(1));
        EXPECT_EQ(result.exited_cleanly, c.clean) << c.name;
        EXPECT_EQ(result.output, c.output) << c.name;
        EXPECT_EQ(result.death, c.death) << c.name;
    }
}

}  // namespace
}  // namespace robustness
