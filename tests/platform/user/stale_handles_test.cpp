// Handles of windows and menus that are gone, or that were never window handles, are refused by
// every call of the window services.
#include <functional>

#include "tests/platform/user/stale_handle_calls.h"
#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

constexpr int kBox = 100;

// The function-local static registers the template on the first call and reuses its id afterwards,
// so the stale and the live dialog come from the same template.
int HandleDialog() {
    static int const id = Register(Dialog("Handles", 100, 40, {Edit(kBox, 5, 5, 40, 14)}));
    return id;
}

// A refused owner is no owner: the dialog still runs, owned by nobody.
bool RunsOwnedDialog(HWND owner) {
    TestDialog dialog(HandleDialog());
    dialog.answer = [](HWND wnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The dialog ends itself during its initialization, so no scripted step is needed. Run
        // returns 4 only if this handler was reached, which tells a dialog that ran from one that
        // was refused.
        if (message == WM_INITDIALOG) {
            EXPECT_EQ(GetParent(wnd), nullptr);
            EndDialog(wnd, 4);
        }
        return std::nullopt;
    };
    return dialog.Run(owner) == 4;
}

using Call = StaleHandleCall;
// This must stay above the suite's instantiation, which reads the table during static
// initialization: within one source file such objects are built in order of definition.
// RunsOwnedDialog is only stored here and first runs inside a test.
std::vector<Call> const kCalls = StaleHandleCalls(kBox, RunsOwnedDialog);

struct Stale {
    HWND dialog = nullptr;
    HWND control = nullptr;
    HMENU menu = nullptr;
};

class StaleHandles : public UserTest {
protected:
    // Handles of a dialog that has ended, and of a second one alive in the same slots.
    void RunStaleThenCheckWhileAnotherLives(std::function<void(Stale const&, HWND live)> check) {
        // The handles are taken while the first dialog is alive and kept past its end. The check
        // then runs as a step of the second dialog, because Run returns only once its dialog has
        // ended.
        Stale stale;
        TestDialog first(HandleDialog());
        Run(first, {[&] {
                stale = {first.hwnd, GetDlgItem(first.hwnd, kBox),
                         GetSystemMenu(first.hwnd, FALSE)};
                EndDialog(first.hwnd, IDOK);
            }});
        TestDialog second(HandleDialog());
        Run(second, {[&] {
                check(stale, second.hwnd);
                EndDialog(second.hwnd, IDOK);
            }});
    }
};

class StaleHandleTest : public StaleHandles, public ::testing::WithParamInterface<Call> {};

TEST_P(StaleHandleTest, IsRefused) {
    RunStaleThenCheckWhileAnotherLives([](Stale const& stale, HWND live) {
        // A failed ASSERT leaves only this lambda. The step that called it still goes on to
        // EndDialog, so the second dialog closes and the test can finish.
        ASSERT_TRUE(IsWindow(live));
        // With another dialog alive, a call that looked only at the slot and not at the handle's
        // age would reach that dialog and succeed instead of being refused.
        for (HWND const wnd : {stale.dialog, stale.control}) {
            EXPECT_TRUE(GetParam().refused(wnd)) << "stale handle";
        }
        if (!GetParam().takes_null) {
            EXPECT_TRUE(GetParam().refused(nullptr)) << "null handle";
        }
        // Handles of other kinds, and a value never issued.
        EXPECT_TRUE(GetParam().refused(reinterpret_cast<HWND>(stale.menu))) << "menu handle";
        EXPECT_TRUE(GetParam().refused(reinterpret_cast<HWND>(LoadIconA(kTestIcon))))
            << "icon handle";
        EXPECT_TRUE(GetParam().refused(reinterpret_cast<HWND>(std::uintptr_t{0x7FFF0001})))
            << "made-up handle";
        // The table includes DestroyWindow and EndDialog, so a stale handle taken for the live one
        // could have destroyed this window.
        EXPECT_TRUE(IsWindow(live)) << "the live dialog is untouched";
    });
}

INSTANTIATE_TEST_SUITE_P(Calls, StaleHandleTest, ::testing::ValuesIn(kCalls),
                         [](auto const& info) { return std::string(info.param.name); });

using StaleMenuTest = StaleHandles;

TEST_F(StaleMenuTest, MenuCallsRefuseStaleMenus) {
    RunStaleThenCheckWhileAnotherLives([](Stale const& stale, HWND live) {
        HMENU const live_menu = GetSystemMenu(live, FALSE);
        ASSERT_NE(live_menu, nullptr);
        EXPECT_FALSE(platform::user::is_menu(stale.menu));
        EXPECT_FALSE(AppendMenuA(stale.menu, MF_STRING, 1, "x"));
        // The reverse mix-up: a live window handle is no menu handle, even though the window it
        // names has a menu.
        EXPECT_FALSE(AppendMenuA(reinterpret_cast<HMENU>(live), MF_STRING, 1, "x"));
        EXPECT_TRUE(platform::user::is_menu(live_menu));
    });
}

TEST_F(StaleMenuTest, ReleaseDCRefusesAContextTwice) {
    RunStaleThenCheckWhileAnotherLives([](Stale const&, HWND live) {
        HDC const dc = GetDC(live);
        // The first release returns 1 and ends the context, so the second returns 0. EndPaint is
        // then given the same dead context through a zeroed PAINTSTRUCT and must fail as well.
        EXPECT_EQ(ReleaseDC(live, dc), 1);
        EXPECT_EQ(ReleaseDC(live, dc), 0);
        PAINTSTRUCT ps{};
        ps.hdc = dc;
        EXPECT_FALSE(EndPaint(live, &ps));
    });
}

}  // namespace
}  // namespace test
