// What counts as a request to close the program while a handler holds the thread, and that
// looking for one leaves the queue as it was.
#include "platform/win32/close_request.h"

#include <gtest/gtest.h>

#include "tests/windows/test_windows.h"

namespace test {
namespace {

enum class Target { top, child };

struct Posted {
    Target target;
    UINT message;
    WPARAM wParam;
};

struct CloseCase {
    char const* name;
    std::vector<Posted> posted;
    bool top_disabled;
    bool requested;
};

class CloseRequestTest : public testing::TestWithParam<CloseCase> {
protected:
    HWND window(Target target) const {
        return target == Target::top ? windows_.top() : windows_.child();
    }

    TestWindows windows_;
};

TEST_P(CloseRequestTest, SeesOnlyCloseRequestsToEnabledTopLevelWindowsAndRemovesNothing) {
    take_queued();
    EnableWindow(windows_.top(), GetParam().top_disabled ? FALSE : TRUE);
    std::vector<QueuedMessage> expected;
    for (Posted const& posted : GetParam().posted) {
        PostMessageA(window(posted.target), posted.message, posted.wParam, 0);
        expected.push_back({window(posted.target), posted.message, posted.wParam});
    }
    EXPECT_EQ(platform::win32::close_requested(), GetParam().requested);
    EXPECT_EQ(take_queued(), expected);
    EXPECT_EQ(TestWindows::dispatched(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Queues, CloseRequestTest,
    testing::Values(
        CloseCase{"empty", {}, false, false},
        CloseCase{"close", {{Target::top, WM_CLOSE, 0}}, false, true},
        CloseCase{"close_command", {{Target::top, WM_SYSCOMMAND, SC_CLOSE}}, false, true},
        // The low four bits of a system command are the system's own.
        CloseCase{
            "close_command_by_mouse", {{Target::top, WM_SYSCOMMAND, SC_CLOSE | 2}}, false, true},
        CloseCase{"behind_other_input",
                  {{Target::top, WM_USER, 1},
                   {Target::top, WM_USER + 1, 2},
                   {Target::top, WM_SYSCOMMAND, SC_CLOSE}},
                  false,
                  true},
        CloseCase{"minimise", {{Target::top, WM_SYSCOMMAND, SC_MINIMIZE}}, false, false},
        CloseCase{"other_input", {{Target::top, WM_USER, 0}}, false, false},
        CloseCase{"to_a_child", {{Target::child, WM_CLOSE, 0}}, false, false},
        // A disabled window (the owner of a modal dialog) takes no close request.
        CloseCase{"to_a_disabled_window", {{Target::top, WM_CLOSE, 0}}, true, false}),
    [](testing::TestParamInfo<CloseCase> const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
