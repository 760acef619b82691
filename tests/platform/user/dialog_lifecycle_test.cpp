// A modal dialog's life: creation from its template, WM_INITDIALOG before it shows, the first
// focus, the end and its result, nesting with a disabled owner, and nothing left afterwards.
#include <algorithm>

#include "platform/testing/inspection.h"
#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

// Runs modal dialogs against a test display and checks what their procedures were sent and what is
// left afterwards. A test makes a TestDialog on one shared template, may set its answer handler to
// act on chosen messages, and gives Run a list of steps that are taken while the modal loop is
// running. A step usually ends the dialog, and Run then gives the result. Handles and flags that
// die with the window are read inside a step and carried out in captured locals, to be compared
// after Run.
constexpr int kBox = 100;
constexpr int kFirstButton = 101;
constexpr int kSecondButton = 102;

// The static registers the template on the first call and later calls reuse its id, so an outer
// and an inner dialog can be built from the same template. The edit is given no tab stop style,
// which makes kFirstButton the first tab stop although the edit stands before it.
int SimpleDialog() {
    static int const id =
        Register(Dialog("Simple", 160, 80,
                        {Edit(kBox, 5, 5, 40, 14), Button(kFirstButton, "Un", 60, 5, 40, 14),
                         Button(kSecondButton, "Deux", 60, 25, 40, 14)}));
    return id;
}

using DialogLifecycleTest = UserTest;

// A message that is not in the log gives log.size(), one past the last real index, so a caller has
// to rule that value out before it takes the result for a position.
std::size_t IndexOf(std::vector<Message> const& log, UINT message) {
    auto const found = std::find_if(log.begin(), log.end(),
                                    [message](Message const& m) { return m.message == message; });
    return static_cast<std::size_t>(found - log.begin());
}

TEST_F(DialogLifecycleTest, InitDialogComesBeforeTheWindowShowsAndPaints) {
    TestDialog dialog(SimpleDialog());
    // Both flags start at the opposite of what is expected, so the test fails if WM_INITDIALOG
    // never reaches the handler.
    bool visible_during_init = true;
    bool controls_exist_during_init = false;
    dialog.answer = [&](HWND wnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_INITDIALOG) {
            // The window's own flag and the display's are joined with an or: the later check for
            // false holds only if neither showed the dialog yet. The surface must already exist at
            // this point, since its pointer is followed.
            visible_during_init =
                IsWindowVisible(wnd) || display.surface(platform::user::surface_of(wnd))->visible;
            controls_exist_during_init = GetDlgItem(wnd, kSecondButton) != nullptr;
        }
        // No value means that the handler only watched, and the message is left to its usual
        // treatment.
        return std::nullopt;
    };
    bool visible_when_idle = false;
    Run(dialog, {[&] {
            visible_when_idle = display.surface(platform::user::surface_of(dialog.hwnd))->visible;
            EndDialog(dialog.hwnd, IDOK);
        }});
    EXPECT_FALSE(visible_during_init);
    EXPECT_TRUE(controls_exist_during_init);
    EXPECT_TRUE(visible_when_idle);
    std::size_t const init = IndexOf(dialog.log, WM_INITDIALOG);
    // Stops here if the message is missing, as comparing the order would mean nothing without it.
    ASSERT_LT(init, dialog.log.size());
    EXPECT_LT(init, IndexOf(dialog.log, WM_ERASEBKGND));
    EXPECT_LT(IndexOf(dialog.log, WM_ERASEBKGND), IndexOf(dialog.log, WM_ACTIVATE));
    EXPECT_EQ(dialog.Received(WM_INITDIALOG).size(), 1u);
}

// One row: what the dialog procedure returns from WM_INITDIALOG, and whether the focus should then
// be on the first tab stop or on the dialog window itself.
struct FirstFocus {
    char const* name;
    LRESULT init_result;
    bool on_first_tab_stop;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of its raw bytes.
void PrintTo(FirstFocus const& c, std::ostream* out) {
    *out << c.name;
}

// UserTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class FirstFocusTest : public UserTest, public ::testing::WithParamInterface<FirstFocus> {};

TEST_P(FirstFocusTest, GoesToTheFirstTabStopOnlyWhenInitDialogSaysSo) {
    TestDialog dialog(SimpleDialog());
    dialog.init_result = GetParam().init_result;
    HWND focus = nullptr;
    HWND first_tab_stop = nullptr;
    Run(dialog, {[&] {
            // Read while the dialog lives: once it has ended, neither the focus nor the control
            // can be asked for.
            focus = GetFocus();
            // The edit comes first in the template but is no tab stop.
            first_tab_stop = GetDlgItem(dialog.hwnd, kFirstButton);
            EndDialog(dialog.hwnd, IDOK);
        }});
    EXPECT_EQ(focus, GetParam().on_first_tab_stop ? first_tab_stop : dialog.hwnd);
}

INSTANTIATE_TEST_SUITE_P(Results, FirstFocusTest,
                         ::testing::Values(FirstFocus{"true", TRUE, true},
                                           FirstFocus{"false", FALSE, false}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST_F(DialogLifecycleTest, FirstTabStopIsTheFirstTabStopControlOfTheTemplate) {
    TestDialog dialog(SimpleDialog());
    HWND first = nullptr;
    Run(dialog, {[&] {
            first = GetDlgItem(dialog.hwnd, kFirstButton);
            EXPECT_EQ(GetFocus(), first);
            EndDialog(dialog.hwnd, IDOK);
        }});
    // WM_INITDIALOG carries in wParam the control that is about to get the focus, so it must name
    // the same window that GetFocus gave in the step.
    EXPECT_EQ(reinterpret_cast<HWND>(dialog.Received(WM_INITDIALOG)[0].wParam), first);
}

TEST_F(DialogLifecycleTest, EndDialogGivesTheResultAndLeavesNothing) {
    TestDialog dialog(SimpleDialog());
    // 42 is no button's id: the value given to EndDialog comes back from Run as it is.
    INT_PTR const result = Run(dialog, {[&] { EndDialog(dialog.hwnd, 42); }});
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(IsWindow(dialog.hwnd));
    EXPECT_TRUE(display.surfaces().empty());
    // One step takes one idle round. A second round would mean that the loop waited again after
    // the dialog had ended.
    EXPECT_EQ(display.idle_rounds(), 1);
    EXPECT_FALSE(dialog.Received(WM_DESTROY).empty());
}

TEST_F(DialogLifecycleTest, EndedDuringInitDialogNeverShows) {
    TestDialog dialog(SimpleDialog());
    // The dialog is ended from inside its own creation. The result 5 must survive until Run
    // returns, while the loop is never entered: nothing is presented and no idle round is counted,
    // which is why Run gets no steps.
    dialog.answer = [](HWND wnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_INITDIALOG) {
            EndDialog(wnd, 5);
        }
        return std::nullopt;
    };
    EXPECT_EQ(Run(dialog, {}), 5);
    EXPECT_EQ(display.present_count(), 0u);
    EXPECT_EQ(display.idle_rounds(), 0);
}

TEST_F(DialogLifecycleTest, MissingTemplateGivesMinusOne) {
    TestDialog dialog(4999);
    // A failed creation is told apart by -1, and hwnd stays null because no window was made.
    EXPECT_EQ(Run(dialog, {}), -1);
    EXPECT_EQ(dialog.hwnd, nullptr);
}

TEST_F(DialogLifecycleTest, DialogSurfaceHasTheCaptionAndTheClientSize) {
    TestDialog dialog(SimpleDialog());
    Run(dialog, {[&] {
            auto const* surface = display.surface(platform::user::surface_of(dialog.hwnd));
            RECT client{};
            GetClientRect(dialog.hwnd, &client);
            EXPECT_EQ(surface->params.title, "Simple");
            // A client rectangle starts at (0, 0), so right and bottom are its width and height.
            // The surface covers the client area alone, with the caption text passed beside it as
            // the title.
            EXPECT_EQ(surface->params.width, client.right);
            EXPECT_EQ(surface->params.height, client.bottom);
            EXPECT_EQ(surface->params.owner, platform::kNoSurface);
            EndDialog(dialog.hwnd, IDOK);
        }});
}

// A dialog that opens another one from a button: the outer one is its owner, disabled and
// deaf to input while the inner one runs, and active again when it ends.
TEST_F(DialogLifecycleTest, NestedDialogDisablesItsOwnerUntilItEnds) {
    TestDialog outer(SimpleDialog());
    TestDialog inner(SimpleDialog());
    INT_PTR inner_result = 0;
    outer.answer = [&](HWND wnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_COMMAND && LOWORD(wParam) == kFirstButton) {
            // This call blocks inside the outer dialog's handler while the inner loop runs. The
            // steps given to the outer Run go on being taken by that inner loop, so the second and
            // third steps below happen before this line returns.
            inner_result = inner.Run(wnd);
            // By the time control is back here the owner must be enabled and active again, before
            // its handler does anything else.
            EXPECT_TRUE(IsWindowEnabled(wnd));
            EXPECT_EQ(GetActiveWindow(), wnd);
            return 0;
        }
        return std::nullopt;
    };
    bool outer_enabled_meanwhile = true;
    Run(outer, {[&] { Click(GetDlgItem(outer.hwnd, kFirstButton)); },
                [&] {
                    outer_enabled_meanwhile = IsWindowEnabled(outer.hwnd);
                    auto const* surface = display.surface(platform::user::surface_of(inner.hwnd));
                    EXPECT_EQ(surface->params.owner, platform::user::surface_of(outer.hwnd));
                    EXPECT_TRUE(surface->params.modal);
                    EXPECT_EQ(GetActiveWindow(), inner.hwnd);
                    // Input to the disabled owner is dropped.
                    Click(GetDlgItem(outer.hwnd, kSecondButton));
                    // A close request for the disabled owner must have no effect either; the next
                    // step checks that its window is still there.
                    display.close(platform::user::surface_of(outer.hwnd));
                },
                [&] {
                    EXPECT_TRUE(IsWindow(outer.hwnd));
                    EndDialog(inner.hwnd, 9);
                },
                [&] { EndDialog(outer.hwnd, IDOK); }});
    EXPECT_FALSE(outer_enabled_meanwhile);
    EXPECT_EQ(inner_result, 9);
    // kSecondButton is missing from the list because the click on it came while its dialog was
    // disabled.
    EXPECT_EQ(outer.Notifications(BN_CLICKED), std::vector<int>{kFirstButton});
}

// A handler of the inner dialog holds the thread in a run of pauses. The desktop's close request
// for the disabled owner is refused and stays queued; the one for the inner dialog ends both
// dialogs on the way out of the pause, each as it would end on a close, and leaves nothing.
TEST_F(DialogLifecycleTest, TheDesktopsCloseDuringAHoldEndsEveryDialogOnTheWayOut) {
    TestDialog outer(SimpleDialog());
    TestDialog inner(SimpleDialog());
    int pauses = 0;
    outer.answer = [&](HWND wnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_COMMAND && LOWORD(wParam) == kFirstButton) {
            inner.Run(wnd);
            // Reached only if the inner Run returns normally. The close has to leave as an
            // exception that passes through this handler without resuming it.
            ADD_FAILURE() << "the outer handler goes on after the end";
        }
        return std::nullopt;
    };
    inner.answer = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_COMMAND && LOWORD(wParam) == kFirstButton) {
            // The limit of ten keeps the test from hanging if no close ever breaks the hold.
            for (; pauses < 10; ++pauses) {
                Sleep(600);
            }
        }
        return std::nullopt;
    };
    // The action set here serves one sleep, so it sets the next one itself. The first sleep brings
    // the owner's close, the second the inner dialog's.
    display.on_next_sleep([&] {
        display.close(platform::user::surface_of(outer.hwnd));
        display.on_next_sleep([&] {
            EXPECT_EQ(display.pending(), 1u) << "the owner's close stays queued";
            display.close(platform::user::surface_of(inner.hwnd));
        });
    });
    EXPECT_THROW(Run(outer, {[&] { Click(GetDlgItem(outer.hwnd, kFirstButton)); },
                             [&] { Click(GetDlgItem(inner.hwnd, kFirstButton)); }}),
                 platform::user::ClosedDuringHold);
    // The first Sleep returns and pauses becomes 1; the second one throws before the increment is
    // reached, so the count stays at 1.
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(inner.Received(WM_DESTROY).size(), 1u);
    EXPECT_EQ(outer.Received(WM_DESTROY).size(), 1u);
    EXPECT_TRUE(display.surfaces().empty());
    // The exception unwinds through both dialogs, and the objects they held must have been
    // released just as after a normal end.
    EXPECT_EQ(platform::user::live_counts(), counts_at_start);
    // The layer is ready for the next program: a close in the loop ends a dialog as usual.
    TestDialog next(SimpleDialog());
    EXPECT_EQ(Run(next, {}), IDCANCEL);
}

TEST_F(DialogLifecycleTest, ADialogWithoutOwnerGivesTheActivationBackWhenItEnds) {
    TestDialog first(SimpleDialog());
    TestDialog second(SimpleDialog());
    first.answer = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_COMMAND && LOWORD(wParam) == kSecondButton) {
            // Run without an argument gives the dialog no owner, though it is still nested in the
            // first dialog's handler.
            second.Run();
            return 0;
        }
        return std::nullopt;
    };
    Run(first, {[&] { Click(GetDlgItem(first.hwnd, kSecondButton)); },
                [&] {
                    EXPECT_EQ(GetActiveWindow(), second.hwnd);
                    EXPECT_TRUE(IsWindowEnabled(first.hwnd)) << "not its owner";
                    EndDialog(second.hwnd, IDOK);
                },
                [&] {
                    EXPECT_EQ(GetActiveWindow(), first.hwnd);
                    // The focus returns to the button that was clicked, not to the first tab stop:
                    // the first dialog remembers which control had it.
                    EXPECT_EQ(GetFocus(), GetDlgItem(first.hwnd, kSecondButton));
                    EndDialog(first.hwnd, IDOK);
                }});
}

}  // namespace
}  // namespace test
