// Handles of the program's windows that are gone (the board, a box, a button, the About box and
// its button, from a run that has ended) are refused by every window service, while the next run
// of the program has windows in the same slots; and after the program has ended.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/testing/inspection.h"
#include "platform/user/user.h"
#include "resources/resource.h"
#include "tests/platform/user/stale_handle_calls.h"
#include "tests/robustness/invariants.h"
#include "tests/window/program_fixture.h"

namespace robustness {
namespace {

LRESULT EndAtOnce(HWND wnd, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        EXPECT_EQ(GetParent(wnd), nullptr) << "a refused owner is no owner";
        EndDialog(wnd, 9);
        return TRUE;
    }
    return 0;
}

bool RunsOwnedDialog(HWND owner) {
    return platform::user::dialog_box(IDD_TOUR_DIALOG, owner, EndAtOnce, 0) == 9;
}

using Call = test::StaleHandleCall;
std::vector<Call> const kCalls = test::StaleHandleCalls(IDC_LIVE_DISPLAY, RunsOwnedDialog);

// The program's windows from a run that has ended.
struct Gone {
    char const* name;
    HWND wnd = nullptr;
};

class StaleHandleTest : public ProgramTest, public ::testing::WithParamInterface<Call> {
protected:
    std::vector<Gone> RunOnceAndKeepHandles() {
        std::vector<Gone> gone;
        Run({[&] {
                 gone = {{"board", DialogWindow()},
                         {"box", Control(SquareBoxId(37))},
                         {"button", Control(IDC_START)},
                         {"check box", Control(IDC_LIVE_DISPLAY)}};
                 ChooseAboutFromSystemMenu();
             },
             [&] {
                 HWND const about = GetActiveWindow();
                 gone.push_back({"About box", about});
                 gone.push_back({"About button", GetDlgItem(about, IDOK)});
                 display.key(VK_ESCAPE);
             }});
        return gone;
    }

    void ExpectRefused(std::vector<Gone> const& gone) {
        for (Gone const& g : gone) {
            EXPECT_TRUE(GetParam().refused(g.wnd)) << g.name;
        }
    }
};

TEST_P(StaleHandleTest, IsRefusedWhileTheNextRunHasWindowsInTheirSlots) {
    std::vector<Gone> const gone = RunOnceAndKeepHandles();
    ASSERT_EQ(gone.size(), 6u);
    platform::user::LiveCounts counts;
    Run({[&] {
             ClickBox(37);
             counts = platform::user::live_counts();
             ASSERT_EQ(counts.windows, countsAtStart.windows + 69);
             ExpectRefused(gone);
         },
         [&] {
             // The live program is untouched: its windows, texts and state.
             EXPECT_EQ(platform::user::live_counts(), counts);
             EXPECT_EQ(BoxText(37), "1");
             EXPECT_EQ(IsDlgButtonChecked(DialogWindow(), IDC_LIVE_DISPLAY), 0u);
             EXPECT_EQ(GetFocus(), Control(SquareBoxId(37)));
             EXPECT_TRUE(IsWindowEnabled(DialogWindow()));
             EXPECT_FALSE(IsIconic(DialogWindow()));
             EXPECT_EQ(display.surfaces().size(), 1u);
             Invariants const invariants(display, countsAtStart);
             std::optional<Failure> const failure = invariants.WhileRunning({});
             EXPECT_FALSE(failure) << failure->check << ": " << failure->detail;
         }});
    EXPECT_EQ(platform::user::live_counts(), countsAtStart);
}

TEST_P(StaleHandleTest, IsRefusedAfterTheProgramHasEnded) {
    std::vector<Gone> const gone = RunOnceAndKeepHandles();
    ExpectRefused(gone);
    EXPECT_EQ(platform::user::live_counts(), countsAtStart);
}

INSTANTIATE_TEST_SUITE_P(Calls, StaleHandleTest, ::testing::ValuesIn(kCalls),
                         [](auto const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace robustness
