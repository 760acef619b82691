// Input that arrives while a handler holds the thread waits, in order, until the loop takes it.
#include <string>

#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

constexpr int kLong = 100;
constexpr int kOther = 101;
constexpr int kBox = 102;

// The function-local static registers the template on the first call only; both tests then open
// dialogs from that one id.
int QueueDialog() {
    static int const id =
        Register(Dialog("Queue", 160, 60,
                        {Button(kLong, "Long", 5, 5, 40, 14),
                         Button(kOther, "Autre", 50, 5, 40, 14), Edit(kBox, 5, 25, 60, 14)}));
    return id;
}

using InputQueueTest = UserTest;

// The click on kLong holds the thread inside its WM_COMMAND handler, and all other input is made
// while that handler sleeps. The order of the strings in events shows when each piece was handled.
TEST_F(InputQueueTest, InputDuringASleepRunsAfterTheHandlerInOrder) {
    TestDialog dialog(QueueDialog());
    std::vector<std::string> events;
    std::size_t pending_after_sleep = 0;
    dialog.answer = [&](HWND wnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kLong) {
            events.push_back("long begins");
            // The hook must be in place before Sleep, since it fires from within it. It copies wnd
            // because that is a parameter of the handler, while display is reached by reference.
            display.on_next_sleep([&, wnd] {
                Click(GetDlgItem(wnd, kOther));
                Click(GetDlgItem(wnd, kBox));
                // No control is named for the text: it goes to whatever has the focus when the
                // loop takes it. The click on kBox is ahead in the queue, so the box has the focus
                // by then.
                display.type("5");
            });
            Sleep(600);
            // Counted before the handler returns, while the loop has had no chance to take
            // anything.
            pending_after_sleep = display.pending();
            events.push_back("long ends");
            return 0;
        }
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kOther) {
            events.push_back("other");
            return 0;
        }
        // No id is compared here or for EN_CHANGE, because kBox is the only edit in the dialog.
        if (message == WM_COMMAND && HIWORD(wParam) == EN_SETFOCUS) {
            events.push_back("box focused");
            return 0;
        }
        if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
            events.push_back("box changed");
            return 0;
        }
        return std::nullopt;
    };
    Run(dialog,
        {[&] { Click(GetDlgItem(dialog.hwnd, kLong)); }, [&] { EndDialog(dialog.hwnd, IDOK); }});
    EXPECT_EQ(events, (std::vector<std::string>{"long begins", "long ends", "other", "box focused",
                                                "box changed"}));
    EXPECT_EQ(pending_after_sleep, 5u) << "two clicks of two events each and one text event";
    EXPECT_EQ(display.sleeps(), std::vector<platform::Milliseconds>{platform::Milliseconds(600)});
    // Nothing but the sleep moves the display's clock, so it reads exactly the 600 slept.
    EXPECT_EQ(display.now(), platform::Milliseconds(600));
}

TEST_F(InputQueueTest, InputDuringARepaintWaitsToo) {
    TestDialog dialog(QueueDialog());
    std::vector<std::string> events;
    dialog.answer = [&](HWND wnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kLong) {
            HWND const box = GetDlgItem(wnd, kBox);
            // Fires in the first UpdateWindow below, while text "1" is being presented, so the
            // click on kOther arrives with two rounds still to go.
            display.on_next_present([&, wnd] { Click(GetDlgItem(wnd, kOther)); });
            for (char const* text : {"1", "2", "3"}) {
                SetWindowTextA(box, text);
                UpdateWindow(box);
                events.push_back(std::string("shown ") + text);
            }
            return 0;
        }
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kOther) {
            events.push_back("other");
            return 0;
        }
        return std::nullopt;
    };
    Run(dialog,
        {[&] { Click(GetDlgItem(dialog.hwnd, kLong)); }, [&] { EndDialog(dialog.hwnd, IDOK); }});
    // "other" after "shown 1" would mean that UpdateWindow had dispatched input and re-entered the
    // dialog's handler.
    EXPECT_EQ(events, (std::vector<std::string>{"shown 1", "shown 2", "shown 3", "other"}));
}

}  // namespace
}  // namespace test
