// Focus notifications: an edit tells its parent EN_SETFOCUS on every gain of the focus (a click,
// the dialog becoming active again, a nested dialog ending), never when it already has it.
#include "platform/testing/inspection.h"
#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

// Moves the focus by clicks, by activation from the display and by nested dialogs, then compares
// the EN_SETFOCUS and EN_KILLFOCUS notifications that the dialog received. The lists hold control
// ids in order of arrival, so they show both repeated and missing notifications. Input sent in one
// step is checked in a later one, after the loop has handled it.
constexpr int kFirst = 100;
constexpr int kSecond = 101;
constexpr int kButton = 102;

// The edits have no tab stop, so a new dialog starts with its focus on kButton and neither edit
// has been notified before a test clicks it.
int FocusDialog() {
    static int const id = Register(Dialog("Focus", 160, 60,
                                          {Edit(kFirst, 5, 5, 40, 14), Edit(kSecond, 50, 5, 40, 14),
                                           Button(kButton, "Un", 100, 5, 40, 14)}));
    return id;
}

using FocusTest = UserTest;

TEST_F(FocusTest, ClickingAnEditFocusesItOnce) {
    TestDialog dialog(FocusDialog());
    Run(dialog,
        {[&] {
             Click(GetDlgItem(dialog.hwnd, kFirst));
             // The second click finds the edit already focused and must add no notification.
             Click(GetDlgItem(dialog.hwnd, kFirst));
         },
         [&] {
             EXPECT_EQ(GetFocus(), GetDlgItem(dialog.hwnd, kFirst));
             Click(GetDlgItem(dialog.hwnd, kSecond));
         },
         [&] {
             EXPECT_EQ(dialog.Notifications(EN_SETFOCUS), (std::vector<int>{kFirst, kSecond}));
             // Only the first edit has lost the focus so far, since the second still holds it.
             EXPECT_EQ(dialog.Notifications(EN_KILLFOCUS), std::vector<int>{kFirst});
             EndDialog(dialog.hwnd, IDOK);
         }});
    // Ending the dialog takes the focus away too.
    EXPECT_EQ(dialog.Notifications(EN_KILLFOCUS), (std::vector<int>{kFirst, kSecond}));
}

TEST_F(FocusTest, TheFocusedEditIsToldAgainWhenTheDialogIsActiveAgain) {
    TestDialog dialog(FocusDialog());
    platform::SurfaceId surface = platform::kNoSurface;
    Run(dialog,
        {[&] {
             surface = platform::user::surface_of(dialog.hwnd);
             Click(GetDlgItem(dialog.hwnd, kSecond));
         },
         [&] { display.focus_out(surface); },
         [&] {
             // Losing the display's focus leaves the thread with neither a focused nor an active
             // window, but the dialog keeps in mind that kSecond had it.
             EXPECT_EQ(GetFocus(), nullptr);
             EXPECT_EQ(GetActiveWindow(), nullptr);
             display.focus_in(surface);
         },
         [&] {
             EXPECT_EQ(GetFocus(), GetDlgItem(dialog.hwnd, kSecond));
             EXPECT_EQ(GetActiveWindow(), dialog.hwnd);
             EXPECT_EQ(dialog.Notifications(EN_SETFOCUS), (std::vector<int>{kSecond, kSecond}));
             EXPECT_EQ(dialog.Notifications(EN_KILLFOCUS), std::vector<int>{kSecond});
             auto const activations = dialog.Received(WM_ACTIVATE);
             // Three in all: active when first shown, inactive on focus_out, active again on
             // focus_in. The count is asserted first because the entries are then read by index.
             ASSERT_EQ(activations.size(), 3u);
             EXPECT_EQ(LOWORD(activations[0].wParam), WA_ACTIVE);
             EXPECT_EQ(LOWORD(activations[1].wParam), WA_INACTIVE);
             EXPECT_EQ(LOWORD(activations[2].wParam), WA_ACTIVE);
             EndDialog(dialog.hwnd, IDOK);
         }});
}

TEST_F(FocusTest, TheFocusedEditIsToldAgainWhenANestedDialogEnds) {
    TestDialog outer(FocusDialog());
    TestDialog inner(FocusDialog());
    outer.answer = [&](HWND wnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // F1 arrives as the ID_HELP command. Opening the inner dialog by key leaves the focus on
        // the edit, where a click on a button would have taken it away.
        if (message == WM_COMMAND && LOWORD(wParam) == ID_HELP) {
            inner.Run(wnd);
            return 0;
        }
        return std::nullopt;
    };
    Run(outer, {[&] { Click(GetDlgItem(outer.hwnd, kFirst)); }, [&] { display.key(VK_F1); },
                [&] {
                    // The inner dialog runs: its first tab stop has the focus.
                    EXPECT_EQ(GetFocus(), GetDlgItem(inner.hwnd, kButton));
                    EndDialog(inner.hwnd, IDOK);
                },
                [&] {
                    EXPECT_EQ(GetFocus(), GetDlgItem(outer.hwnd, kFirst));
                    EndDialog(outer.hwnd, IDOK);
                }});
    // The first entry is from the click, the second from the inner dialog's end giving the focus
    // back.
    EXPECT_EQ(outer.Notifications(EN_SETFOCUS), (std::vector<int>{kFirst, kFirst}));
}

TEST_F(FocusTest, AnOwnerDisabledByItsDialogCannotBeActivated) {
    TestDialog outer(FocusDialog());
    TestDialog inner(FocusDialog());
    outer.answer = [&](HWND wnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_COMMAND && LOWORD(wParam) == ID_HELP) {
            inner.Run(wnd);
            return 0;
        }
        return std::nullopt;
    };
    Run(outer, {[&] {
                    Click(GetDlgItem(outer.hwnd, kFirst));
                    display.key(VK_F1);
                },
                [&] { display.focus_in(platform::user::surface_of(outer.hwnd)); },
                [&] {
                    // The display tried to activate the disabled owner. Both the window layer and
                    // the display must end up with the inner dialog active, and the owner's edit
                    // must not be told of a focus it never regained.
                    EXPECT_EQ(GetActiveWindow(), inner.hwnd);
                    EXPECT_EQ(display.active(), platform::user::surface_of(inner.hwnd));
                    EXPECT_EQ(outer.Notifications(EN_SETFOCUS), std::vector<int>{kFirst});
                    EndDialog(inner.hwnd, IDOK);
                },
                [&] { EndDialog(outer.hwnd, IDOK); }});
}

TEST_F(FocusTest, WithNoControlFocusedBeforeTheFirstTabStopGetsItBack) {
    TestDialog dialog(FocusDialog());
    dialog.init_result = FALSE;
    platform::SurfaceId surface = platform::kNoSurface;
    Run(dialog, {[&] {
                     surface = platform::user::surface_of(dialog.hwnd);
                     EXPECT_EQ(GetFocus(), dialog.hwnd);
                     // Clears even the dialog's own focus, so there is no control to return to on
                     // activation. The fallback is then kButton, the first tab stop, and not
                     // kFirst, which merely comes first in the template.
                     SetFocus(nullptr);
                     display.focus_out(surface);
                     display.focus_in(surface);
                 },
                 [&] {
                     EXPECT_EQ(GetFocus(), GetDlgItem(dialog.hwnd, kButton));
                     EndDialog(dialog.hwnd, IDOK);
                 }});
}

}  // namespace
}  // namespace test
