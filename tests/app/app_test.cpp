// The application shell: the program ends with its board dialog, the About box, help, and what
// is left once it has ended.
#include <gtest/gtest.h>

#include "app/tour_app.h"
#include "platform/testing/inspection.h"
#include "resources/resource.h"
#include "tests/window/program_fixture.h"

namespace {

using AppTest = ProgramTest;

// One way to end the program: act performs the input from within a running script, and name labels
// the test and its failures.
struct ClosePath {
    char const* name;
    std::function<void(ProgramTest&, test::HeadlessDriver&)> act;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the name in place of the
// raw bytes of the struct.
void PrintTo(ClosePath const& path, std::ostream* out) {
    *out << path.name;
}

class ClosePathTest : public ProgramTest, public ::testing::WithParamInterface<ClosePath> {};

TEST_P(ClosePathTest, EndsTheProgram) {
    // Shows that the step really ran; a program that ended before it would otherwise meet the
    // later checks on cleanup.
    bool acted = false;
    Run({[&] {
        GetParam().act(*this, display);
        acted = true;
    }});
    EXPECT_TRUE(acted);
    // The program ended on that input, not on the backend's closing of a finished script.
    EXPECT_EQ(display.idle_rounds(), 1) << GetParam().name;
    // Nothing may outlive the run: no main window, no surface, and as many live user objects as
    // before it.
    EXPECT_EQ(AfxGetThread()->GetMainWnd(), nullptr);
    EXPECT_TRUE(display.surfaces().empty());
    EXPECT_EQ(platform::user::live_counts(), countsAtStart);
}

ClosePath const kClosePaths[] = {
    {"escape", [](ProgramTest&, test::HeadlessDriver& d) { d.key(VK_ESCAPE); }},
    {"close_box", [](ProgramTest&, test::HeadlessDriver& d) { d.close(d.active()); }},
    {"alt_f4", [](ProgramTest&, test::HeadlessDriver& d) { d.key(VK_F4, platform::kAlt); }},
    {"enter_on_a_box",
     [](ProgramTest& t, test::HeadlessDriver& d) {
         t.ClickBox(30);
         d.key(VK_RETURN);
     }},
    {"enter_on_the_check_box",
     [](ProgramTest&, test::HeadlessDriver& d) {
         // Three Tabs lead from START past RESET and PROGRESS to the check box, as the square
         // boxes are no tab stops.
         for (int i = 0; i < 3; ++i) {
             d.key(VK_TAB);
         }
         d.key(VK_RETURN);
     }},
};

// The returned name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Paths, ClosePathTest, ::testing::ValuesIn(kClosePaths),
                         [](auto const& info) { return std::string(info.param.name); });

TEST_F(AppTest, AboutBoxOpensFromTheSystemMenuAndEndsEveryWay) {
    // The four ways to dismiss the box: Enter, Escape, its close box, and a click in the middle of
    // OK.
    std::vector<std::function<void()>> const endings = {
        [&] { display.key(VK_RETURN); },
        [&] { display.key(VK_ESCAPE); },
        [&] { display.close(display.active()); },
        [&] {
            HWND const ok = GetDlgItem(GetActiveWindow(), IDOK);
            RECT rect{};
            GetWindowRect(ok, &rect);
            display.click(display.active(), (rect.left + rect.right) / 2,
                          (rect.top + rect.bottom) / 2);
        },
    };
    // Square 17 is chosen first so that there is a board state for the About box to disturb; it is
    // checked again after each ending.
    std::vector<Step> steps = {[&] { ClickBox(17); }};
    // The steps hold references to the elements of endings, which therefore has to stay alive and
    // unchanged until Run returns. Each ending adds three steps, to open, dismiss and verify,
    // making 13 in all.
    for (auto const& end : endings) {
        steps.push_back([&] { ChooseAboutFromSystemMenu(); });
        steps.push_back([&] {
            platform::SurfaceId const about = display.find("A propos de Sautelon");
            ASSERT_NE(about, platform::kNoSurface);
            EXPECT_EQ(display.active(), about);
            EXPECT_EQ(display.surface(about)->params.owner, Surface());
            // The board takes no input meanwhile.
            ClickControl(IDC_LIVE_DISPLAY);
            end();
        });
        steps.push_back([&] {
            EXPECT_EQ(display.find("A propos de Sautelon"), platform::kNoSurface);
            // Still unchecked, so the click made while the About box was open did not reach the
            // board.
            EXPECT_EQ(IsDlgButtonChecked(DialogWindow(), IDC_LIVE_DISPLAY), 0u);
            EXPECT_EQ(BoxText(17), "1");
            EXPECT_EQ(Dialog().m_nStartSquare, 17);
        });
    }
    Run(steps);
    EXPECT_EQ(platform::user::live_counts(), countsAtStart);
}

TEST_F(AppTest, HelpKeyChangesNothing) {
    Run({[&] { ClickBox(2); }, [&] { display.key(VK_F1); },
         [&] {
             EXPECT_EQ(BoxText(2), "1");
             // The single surface is the board itself: F1 opened no other window.
             EXPECT_EQ(display.surfaces().size(), 1u);
         }});
    LRESULT result = 0;
    EXPECT_TRUE(theApp.Dispatch({WM_COMMAND, ID_HELP, 0}, result)) << "ID_HELP reaches OnHelp";
}

TEST_F(AppTest, InitInstanceRunsTheBoardAsMainWindowAndReturnsFalse) {
    // Noted during the run because the main window is null again afterwards. The dialog is gone by
    // then, so the pointer is compared with null and not followed.
    CWnd* mainDuringRun = nullptr;
    display.script({[&] { mainDuringRun = AfxGetThread()->GetMainWnd(); }});
    // FALSE is MFC's way of saying that no message loop should follow, since the dialog has
    // already run its own.
    EXPECT_EQ(theApp.InitInstance(), FALSE);
    ASSERT_NE(mainDuringRun, nullptr);
    EXPECT_EQ(AfxGetApp(), &theApp);
    EXPECT_EQ(AfxGetThread()->GetMainWnd(), nullptr);
}

}  // namespace
