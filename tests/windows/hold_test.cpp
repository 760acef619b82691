// The pause of a handler that holds the thread: it dispatches nothing and leaves input queued in
// order; a close request during it, or during the live display's repaints, ends the program with
// status 0.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/user/user.h"
#include "tests/windows/test_windows.h"

namespace test {
namespace {

TEST(HoldTest, DispatchesNothingAndLeavesInputQueuedInOrder) {
    TestWindows windows;
    take_queued();
    PostMessageA(windows.child(), WM_USER + 1, 1, 0);
    PostMessageA(windows.top(), WM_USER + 2, 2, 0);
    PostMessageA(windows.top(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    platform::win32::hold(30);
    EXPECT_EQ(TestWindows::dispatched(), 0);
    std::vector<QueuedMessage> const expected{{windows.child(), WM_USER + 1, 1},
                                              {windows.top(), WM_USER + 2, 2},
                                              {windows.top(), WM_SYSCOMMAND, SC_MINIMIZE}};
    EXPECT_EQ(take_queued(), expected);
}

TEST(HoldTest, ACloseToADisabledWindowDoesNotEndIt) {
    TestWindows windows;
    take_queued();
    EnableWindow(windows.top(), FALSE);
    PostMessageA(windows.top(), WM_CLOSE, 0, 0);
    platform::win32::hold(20);
    EXPECT_EQ(take_queued().size(), std::size_t{1});
}

// The death tests run their statement in a child process, which ends as the program would.
void close_then(void (*held)()) {
    TestWindows windows;
    PostMessageA(windows.top(), WM_SYSCOMMAND, SC_CLOSE, 0);
    held();
    std::exit(1);  // the hold returned: no close was seen
}

TEST(HoldDeathTest, ACloseRequestEndsThePauseAndTheProgramWithStatusZero) {
    EXPECT_EXIT(close_then([] { platform::win32::hold(60000); }), testing::ExitedWithCode(0), "");
}

TEST(HoldDeathTest, TheProgramsPauseIsTheHold) {
    // The shim's Sleep: the system's own would sleep the whole minute and return.
    EXPECT_EXIT(close_then([] { Sleep(60000); }), testing::ExitedWithCode(0), "");
}

TEST(HoldDeathTest, ACloseRequestEndsTheLiveDisplayWithStatusZero) {
    // The repaints look for a close at most every few milliseconds: they go on until one does,
    // or give up after a few seconds of the tick count.
    EXPECT_EXIT(close_then([] {
                    DWORD const start = GetTickCount();
                    while (GetTickCount() - start < 5000) {
                        platform::win32::end_if_closed_during_hold();
                    }
                }),
                testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace test
