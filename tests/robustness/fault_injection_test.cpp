// Graphics objects that cannot be created and resources that are missing: the program goes on,
// usable, and gives back what it took.
#include <gtest/gtest.h>

#include "engine/board.h"
#include "engine/colour_ramp.h"
#include "platform/gdi/gdi.h"
#include "platform/resources.h"
#include "platform/testing/fault_injection.h"
#include "platform/testing/inspection.h"
#include "platform/user/user.h"
#include "resources/resource.h"
#include "tests/robustness/invariants.h"
#include "tests/window/program_fixture.h"

namespace robustness {
namespace {

using platform::testing::ObjectKind;

constexpr COLORREF kFace = RGB(192, 192, 192);

// Runs the program with some objects or resources withheld. Each test sets its fault before or
// during Run, and TearDown lifts it again, so that a fault cannot reach the next test.
class FaultInjectionTest : public ProgramTest {
protected:
    // Both kinds of creation are allowed again whichever one the test stopped, and the resources
    // are registered anew because tests remove or replace some of them. This comes before the base
    // class's own teardown.
    void TearDown() override {
        platform::testing::fail_creations(ObjectKind::font, false);
        platform::testing::fail_creations(ObjectKind::brush, false);
        RegisterProgramResources();
        ProgramTest::TearDown();
    }

    // The two checks need each other: CheckBoardRecords also accepts a freshly built board, but
    // there the move numbers are -77 and the blank boxes would not match that text. An empty
    // optional converts to false, so EXPECT_FALSE means that no fault was found.
    void ExpectBoardShowsTheTour() {
        for (int s = 0; s < kSquareCount; ++s) {
            EXPECT_EQ(BoxText(s), std::to_string(g_squares[s].m_nMoveNumber)) << "square " << s;
        }
        EXPECT_FALSE(CheckBoardRecords());
    }

    // Compares for equality, not for an upper limit: an object released twice in the count would
    // show as well as one left behind.
    void ExpectCleanEnd() {
        EXPECT_TRUE(display.surfaces().empty());
        EXPECT_EQ(platform::user::live_counts(), countsAtStart)
            << Describe(platform::user::live_counts()) << " after, " << Describe(countsAtStart)
            << " at the start";
    }
};

TEST_F(FaultInjectionTest, WithoutTheBoardFontTheBoxesUseTheSystemFontAndWork) {
    platform::testing::fail_creations(ObjectKind::font, true);
    // Input given in one step is checked in the next one, after the program has had its turn to
    // handle it.
    Run({[&] {
             for (int s = 0; s < kSquareCount; ++s) {
                 // WM_GETFONT answers 0 when a control draws with the system font.
                 ASSERT_EQ(SendMessageA(Control(SquareBoxId(s)), WM_GETFONT, 0, 0), 0)
                     << "square " << s << " has the system font";
             }
             EXPECT_EQ(platform::user::live_counts().fonts, countsAtStart.fonts);
             ClickBox(30);
         },
         [&] {
             EXPECT_EQ(BoxText(30), "1");
             EXPECT_EQ(Dialog().m_nStartSquare, 30);
             EXPECT_TRUE(BoxHasPixel(30, RGB(0, 0, 0))) << "the 1 is drawn";
             display.key(VK_TAB);
         },
         [&] {
             EXPECT_EQ(GetFocus(), Control(IDC_START));
             display.key(VK_SPACE);
         },
         [&] {
             // The replay pauses once for each of the 64 moves.
             EXPECT_EQ(display.sleeps().size(), 64u);
             ExpectBoardShowsTheTour();
             EXPECT_EQ(g_squares[30].m_nMoveNumber, 1);
             // Square 30 was chosen as the start, so it carries move 1 and the first colour of the
             // ramp.
             EXPECT_EQ(BoxBackground(30), TourColour(1));
             EXPECT_TRUE(BoxHasPixel(30, RGB(255, 255, 255))) << "the replay's white 1";
         }});
    ExpectCleanEnd();
}

TEST_F(FaultInjectionTest, BrushesFailingDuringAReplayLeaveItToCompleteAndAreMadeLater) {
    int pauses = 0;
    int brushes_before_failing = 0;
    // The callback has to name itself to be set again, hence a std::function captured by
    // reference. It must outlive Run, which is why it is declared outside the steps.
    std::function<void()> watch = [&] {
        if (++pauses == 20) {
            // The count is taken before creation starts to fail, so it holds the brushes of moves
            // 1 to 20.
            brushes_before_failing = platform::user::live_counts().brushes - countsAtStart.brushes;
            platform::testing::fail_creations(ObjectKind::brush, true);
        }
        // A callback serves one sleep only; without this line the count would stop at 1.
        display.on_next_sleep(watch);
    };
    Run({[&] {
             ClickBox(10);
             display.on_next_sleep(watch);
             ClickControl(IDC_START);
         },
         [&] {
             EXPECT_EQ(pauses, 64);
             EXPECT_EQ(Dialog().m_bReplaying, 0);
             ExpectBoardShowsTheTour();
             EXPECT_EQ(brushes_before_failing, 20) << "one brush for each move shown";
             // Still 20 after 64 moves: the 44 later moves added no brush, and the earlier ones
             // were kept.
             EXPECT_EQ(platform::user::live_counts().brushes - countsAtStart.brushes, 20);
             EXPECT_EQ(platform::user::live_counts().dcs, countsAtStart.dcs);
             // A box whose brush failed is drawn in the base colouring.
             int const late =
                 int(std::find_if(g_squares, g_squares + kSquareCount,
                                  [](CSquare const& s) { return s.m_nMoveNumber == 50; }) -
                     g_squares);
             // Move 50 comes after the 20th pause, so its brush was among those that failed.
             EXPECT_EQ(BoxBackground(late), RGB(255, 255, 255));
             platform::testing::fail_creations(ObjectKind::brush, false);
             // The last pause set the callback once more. Clearing it keeps it from firing on a
             // later sleep.
             display.on_next_sleep(nullptr);
             ClickControl(IDC_PROGRESS);
         },
         [&] {
             // The brushes that could not be made are made now: every box has its ramp colour.
             for (int s = 0; s < kSquareCount; ++s) {
                 EXPECT_EQ(BoxBackground(s), TourColour(g_squares[s].m_nMoveNumber))
                     << "square " << s;
             }
             // The 20 brushes from before are still counted and the 44 missing ones have joined
             // them, one for each move.
             EXPECT_EQ(platform::user::live_counts().brushes - countsAtStart.brushes, 64);
         }});
    ExpectCleanEnd();
}

struct MissingString {
    char const* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*spoil)();
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name where it would
// otherwise dump the bytes of the struct.
void PrintTo(MissingString const& m, std::ostream* out) {
    *out << m.name;
}

class AboutStringTest : public FaultInjectionTest,
                        public ::testing::WithParamInterface<MissingString> {};

TEST_P(AboutStringTest, LeavesTheSystemMenuWithoutTheAboutEntry) {
    // The string is spoiled before Run, so the program never sees the good one.
    GetParam().spoil();
    Run({[&] { ChooseAboutFromSystemMenu(); },
         [&] {
             // No entry answers to the letter: the menu stays open, and no About box came.
             ASSERT_EQ(display.surfaces().size(), 2u);
             EXPECT_EQ(display.surface(display.surfaces().back())->params.kind,
                       platform::SurfaceKind::popup);
             display.key(VK_ESCAPE);
         },
         [&] { ClickBox(3); },
         [&] {
             EXPECT_EQ(BoxText(3), "1");
             EXPECT_EQ(display.surfaces().size(), 1u);
             // "Fermer" is the only entry: Down comes back to it, and Enter closes the program.
             display.key(VK_SPACE, platform::kAlt);
             display.key(VK_DOWN);
             display.key(VK_RETURN);
         }});
    // One idle round for each of the four steps: the program ended on the last input and did not
    // wait for more.
    EXPECT_EQ(display.idle_rounds(), 4) << "the program ended on the menu's Enter";
    ExpectCleanEnd();
}

MissingString const kMissingStrings[] = {
    {"removed", [] { platform::testing::remove_string(IDS_ABOUTBOX); }},
    {"empty", [] { platform::Resources::instance().add_string(IDS_ABOUTBOX, "", 0x040C); }},
};

// The last argument turns "removed" and "empty" into the suffixes of the test names, so they must
// be distinct and hold only characters that GoogleTest allows in a name.
INSTANTIATE_TEST_SUITE_P(Strings, AboutStringTest, ::testing::ValuesIn(kMissingStrings),
                         [](auto const& info) { return std::string(info.param.name); });

TEST_F(FaultInjectionTest, WithoutTheIconNothingIsSetOrDrawnAndTheProgramWorks) {
    platform::testing::remove_icon_group(IDR_MAINFRAME);
    Run({[&] {
             EXPECT_EQ(Dialog().m_hIcon, nullptr);
             EXPECT_EQ(display.surface(Surface())->big_icon.width, 0);
             EXPECT_EQ(display.surface(Surface())->small_icon.width, 0);
             // WM_QUERYDRAGICON gives 0 when the window has no icon to offer.
             EXPECT_EQ(SendMessageA(DialogWindow(), WM_QUERYDRAGICON, 0, 0), 0);
             display.minimise(Surface());
         },
         [&] {
             ASSERT_TRUE(IsIconic(DialogWindow()));
             // Every pixel in this 36 by 36 corner of the minimised window must keep the face
             // colour; an icon painted there would change some of them.
             for (int y = 0; y < 36; ++y) {
                 for (int x = 0; x < 36; ++x) {
                     ASSERT_EQ(display.pixel(Surface(), x, y), kFace)
                         << "nothing drawn at " << x << "," << y;
                 }
             }
             display.restore(Surface());
         },
         [&] { ClickBox(12); },
         [&] {
             EXPECT_EQ(BoxText(12), "1");
             ChooseAboutFromSystemMenu();
         },
         [&] {
             // The About box still opens without the icon.
             EXPECT_NE(display.find("A propos de Sautelon"), platform::kNoSurface);
             display.key(VK_RETURN);
         },
         [&] { ClickControl(IDC_START); },
         [&] {
             EXPECT_EQ(display.sleeps().size(), 64u);
             ExpectBoardShowsTheTour();
             EXPECT_EQ(g_squares[12].m_nMoveNumber, 1);
         }});
    ExpectCleanEnd();
}

}  // namespace
}  // namespace robustness
