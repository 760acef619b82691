// The board dialog as a person uses it: choosing a start square, typing, RESET, START, the check
// box, the keyboard and the minimised icon.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/board.h"
#include "resources/resource.h"
#include "tests/support/doubled_image.h"
#include "tests/window/program_fixture.h"
#include "window/live_display.h"

namespace {

using BoardDialogTest = ProgramTest;

TEST_F(BoardDialogTest, OpensEmptyWithFocusOnStart) {
    Run({[&] {
        for (int s = 0; s < kSquareCount; ++s) {
            EXPECT_EQ(BoxText(s), "") << "square " << s;
        }
        EXPECT_EQ(IsDlgButtonChecked(DialogWindow(), IDC_LIVE_DISPLAY), 0u);
        EXPECT_EQ(g_bLiveDisplay, 0);
        EXPECT_EQ(GetFocus(), Control(IDC_START));
        // Square 0 stands as the start before any box is clicked, which is why START alone
        // searches from a1.
        EXPECT_EQ(Dialog().m_nStartSquare, 0);
        EXPECT_EQ(Dialog().m_bReplaying, 0);
    }});
}

TEST_F(BoardDialogTest, BoxesStandOnTheTemplateGrid) {
    Run({[&] {
        auto rect_of = [](int square) {
            RECT rect{};
            GetWindowRect(Control(SquareBoxId(square)), &rect);
            return rect;
        };
        RECT const a1 = rect_of(0);
        RECT const b1 = rect_of(1);
        RECT const a2 = rect_of(8);
        RECT const h1 = rect_of(7);
        RECT const a8 = rect_of(56);
        RECT const h8 = rect_of(63);
        // Row 0 is the bottom line, column 0 the left column.
        EXPECT_EQ(a1.left, a8.left);
        EXPECT_EQ(h1.left, h8.left);
        EXPECT_EQ(a1.top, h1.top);
        EXPECT_EQ(a8.top, h8.top);
        EXPECT_GT(a1.top, a8.top);
        EXPECT_GT(h1.left, a1.left);
        // All boxes have one size; neighbours overlap across (22 wide, 20 apart) and up and down
        // (20 high, 19 apart).
        for (RECT const& r : {b1, a2, h1, a8, h8}) {
            // The template's 22 by 20 units come to 33 by 33 pixels at 1.5 pixels a unit across
            // and 1.625 down.
            EXPECT_EQ(r.right - r.left, a1.right - a1.left);
            EXPECT_EQ(r.bottom - r.top, a1.bottom - a1.top);
        }
        // Across, the step is 30 pixels against a width of 33, so neighbours share 3 pixels.
        EXPECT_LT(b1.left, a1.right);
        EXPECT_GT(a2.bottom, a1.top);
        // Seven steps of 20 units across and of 19 units up.
        EXPECT_NEAR(double(h1.left - a1.left) / 7 / (b1.left - a1.left), 1.0, 0.05);
        EXPECT_NEAR(double(a1.top - a8.top) / 7 / (a1.top - a2.top), 1.0, 0.05);
        // With the 8-point dialog font's base units of 6 x 13, the 240 x 207 units of the dialog
        // are 360 x 336 pixels and the corner boxes stand here.
        RECT client{};
        GetClientRect(DialogWindow(), &client);
        EXPECT_EQ(client, (RECT{0, 0, 360, 336}));
        EXPECT_EQ(a1, (RECT{11, 231, 44, 264}));
        EXPECT_EQ(h1, (RECT{221, 231, 254, 264}));
        EXPECT_EQ(a8, (RECT{11, 15, 44, 48}));
        EXPECT_EQ(h8, (RECT{221, 15, 254, 48}));
    }});
}

// The board as a HiDPI desktop shows it: the program's rectangles stay those of 96 dpi, the window
// holds twice the pixels each way, and every control is its scale-1 image doubled but for the
// labels' text, which is drawn anew at twice the size.
TEST_F(BoardDialogTest, AtScaleTwoTheWindowIsItsImageAtOneDoubled) {
    platform::HeadlessDisplay::Image images[2];
    std::vector<RECT> labels;
    for (int const scale : {1, 2}) {
        // Set before the program runs, so each pass opens its window at the scale under test.
        display.set_scale(scale);
        Run({[&] {
            RECT client{};
            GetClientRect(DialogWindow(), &client);
            EXPECT_EQ(client, (RECT{0, 0, 360, 336})) << "at scale " << scale;
            images[scale - 1] = display.image(Surface());
            // Refilled on each pass, so that the list holds four rectangles and not eight. They
            // are in the program's own units, which do not change with the scale.
            labels.clear();
            for (int const id : {IDC_START, IDC_RESET, IDC_PROGRESS, IDC_LIVE_DISPLAY}) {
                RECT r{};
                GetWindowRect(Control(id), &r);
                // Leaves out only the text. The check box keeps its left 13 pixels in the
                // comparison, and the push buttons keep a border 4 pixels wide.
                labels.push_back(id == IDC_LIVE_DISPLAY
                                     ? RECT{r.left + 13, r.top, r.right, r.bottom}
                                     : RECT{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4});
            }
        }});
    }
    EXPECT_EQ(images[1].width, 720);
    EXPECT_EQ(images[1].height, 672);
    test::Doubling const doubling = test::compare_doubled(images[0], images[1], labels);
    EXPECT_EQ(doubling.difference, "");
    // An empty difference means little if few pixels were compared. More than 108864 of the 120960
    // pixels must have counted, so the left-out labels stay below a tenth of the window.
    EXPECT_GT(doubling.compared, 360 * 336 * 9 / 10);
}

TEST_F(BoardDialogTest, ClickingABoxChoosesItsSquare) {
    Run({[&] { display.type("?"); },  // typed into no box: the focus is on START
         [&] { ClickBox(5); }, [&] { display.type("x"); }, [&] { ClickBox(19); },
         [&] {
             EXPECT_EQ(Dialog().m_nStartSquare, 19);
             for (int s = 0; s < kSquareCount; ++s) {
                 EXPECT_EQ(BoxText(s), s == 19 ? "1" : "") << "square " << s;
             }
             EXPECT_EQ(GetFocus(), Control(SquareBoxId(19)));
         }});
}

TEST_F(BoardDialogTest, TypingChangesOnlyThatBox) {
    Run({[&] { ClickBox(40); }, [&] { display.type("a"); },
         [&] {
             // The caret stands where the click put it: before or after the "1".
             EXPECT_THAT(BoxText(40), ::testing::AnyOf("1a", "a1"));
             EXPECT_EQ(BoxText(41), "");
             EXPECT_EQ(Dialog().m_nStartSquare, 40);
             EXPECT_TRUE(BoardIsConsistent());
         }});
}

TEST_F(BoardDialogTest, ResetEmptiesTheBoxesAndKeepsTheStartSquareAndTheBoard) {
    // The board's move numbers by square for a search from square 12. RESET clears what the boxes
    // show, while g_squares must still hold these values.
    std::vector<int> const expected = TourMoveNumbers(12);
    Run({[&] { ClickBox(12); }, [&] { ClickControl(IDC_START); }, [&] { ClickControl(IDC_RESET); },
         [&] {
             for (int s = 0; s < kSquareCount; ++s) {
                 EXPECT_EQ(BoxText(s), "") << "square " << s;
                 EXPECT_EQ(g_squares[s].m_nMoveNumber, expected[s]) << "square " << s;
             }
             EXPECT_EQ(Dialog().m_nStartSquare, 12);
             EXPECT_EQ(GetFocus(), Control(IDC_RESET));
         }});
}

TEST_F(BoardDialogTest, StartSearchesFromTheChosenSquareOrFromA1) {
    // The value -1 means that no box is clicked, and the expected tour is then the one from square
    // 0. Each pass runs the program anew.
    for (int const start : {-1, 27}) {
        std::vector<int> const expected = TourMoveNumbers(start < 0 ? 0 : start);
        std::vector<Step> steps;
        if (start >= 0) {
            steps.push_back([&, start] { ClickBox(start); });
        }
        steps.push_back([&] { ClickControl(IDC_START); });
        // A step of its own, so the checks come after the step that clicked START. Both the board
        // and the boxes are compared, since the boxes are filled separately from the search's
        // result.
        steps.push_back([&] {
            for (int s = 0; s < kSquareCount; ++s) {
                EXPECT_EQ(g_squares[s].m_nMoveNumber, expected[s]) << "square " << s;
                EXPECT_EQ(BoxText(s), std::to_string(expected[s])) << "square " << s;
            }
        });
        Run(steps);
    }
}

TEST_F(BoardDialogTest, TheCheckBoxTakesEffectAtTheNextStart) {
    Run({[&] { ClickControl(IDC_LIVE_DISPLAY); },
         [&] {
             EXPECT_EQ(IsDlgButtonChecked(DialogWindow(), IDC_LIVE_DISPLAY), 1u);
             EXPECT_EQ(Dialog().m_bLiveDisplay, 1);
             EXPECT_EQ(g_bLiveDisplay, 1);
             ClickControl(IDC_START);
         },
         [&] {
             // Live: the search showed its moves and no replay followed.
             EXPECT_TRUE(display.sleeps().empty());
             // A live search also shows moves it later takes back, so the box's last text has to
             // agree with the finished board.
             EXPECT_EQ(BoxText(63), std::to_string(g_squares[63].m_nMoveNumber));
             ClickControl(IDC_LIVE_DISPLAY);
         },
         [&] {
             // The flag follows the click at once; its effect shows only in the START that comes
             // next.
             EXPECT_EQ(g_bLiveDisplay, 0);
             ClickControl(IDC_START);
         },
         [&] { EXPECT_EQ(display.sleeps().size(), 64u); }});
}

TEST_F(BoardDialogTest, TabMovesOverTheFourTabStopsOnly) {
    // Focus begins on START, so the first Tab lands on RESET. The fourth wraps round to START and
    // the fifth reaches RESET again, without stopping at any of the 64 boxes.
    std::vector<int> const order = {IDC_RESET, IDC_PROGRESS, IDC_LIVE_DISPLAY, IDC_START,
                                    IDC_RESET};
    std::vector<Step> steps;
    for (int const id : order) {
        steps.push_back([&] { display.key(VK_TAB); });
        // The id is captured by value because the steps run after this loop has ended, when a
        // reference to it would dangle.
        steps.push_back([&, id] { EXPECT_EQ(GetDlgCtrlID(GetFocus()), id); });
    }
    // Focus is on RESET here, so going backwards must reach START.
    steps.push_back([&] { display.key(VK_TAB, platform::kShift); });
    steps.push_back([&] { EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_START); });
    Run(steps);
}

TEST_F(BoardDialogTest, EnterOnAPushButtonClicksIt) {
    Run({[&] { ClickBox(9); },
         [&] {
             display.key(VK_TAB);  // from the box to START, the first tab stop after it
             display.key(VK_TAB);
         },
         [&] {
             EXPECT_EQ(GetFocus(), Control(IDC_RESET));
             display.key(VK_RETURN);
         },
         [&] {
             // The click on box 9 had put a 1 there; its absence shows that Enter pressed RESET.
             // The main window must still exist, since Enter must not close the dialog.
             EXPECT_EQ(BoxText(9), "");
             EXPECT_NE(AfxGetThread()->GetMainWnd(), nullptr);
         }});
}

TEST_F(BoardDialogTest, FocusComingBackToABoxChoosesItAgain) {
    Run({[&] { ClickBox(33); }, [&] { display.type("7"); },
         [&] {
             EXPECT_THAT(BoxText(33), ::testing::AnyOf("17", "71"));
             // Leaving the window and coming back returns the focus to box 33, which acts like a
             // fresh choice of that square: the typed 7 goes and the box reads 1 again.
             display.focus_out(Surface());
         },
         [&] { display.focus_in(Surface()); },
         [&] {
             EXPECT_EQ(BoxText(33), "1");
             ChooseAboutFromSystemMenu();
         },
         [&] { display.key(VK_ESCAPE); },  // inside the About box
         [&] {
             EXPECT_EQ(BoxText(33), "1");
             EXPECT_EQ(Dialog().m_nStartSquare, 33);
             EXPECT_EQ(GetFocus(), Control(SquareBoxId(33)));
         }});
}

TEST_F(BoardDialogTest, MinimisedWindowShowsTheIconAtTwoTwo) {
    Run({[&] { display.minimise(Surface()); },
         [&] {
             ASSERT_TRUE(IsIconic(DialogWindow()));
             RECT client{};
             GetClientRect(DialogWindow(), &client);
             // The 32-pixel icon with a margin of 2 on each side.
             EXPECT_EQ(client.right, 36);
             EXPECT_EQ(client.bottom, 36);
             platform::IconPixels const icon =
                 platform::gdi::icon_pixels(Dialog().m_hIcon, GetSystemMetrics(SM_CXICON));
             ASSERT_EQ(icon.width, 32);
             int opaque = 0;
             for (int y = 0; y < icon.height; ++y) {
                 for (int x = 0; x < icon.width; ++x) {
                     std::uint32_t const argb =
                         icon.argb[std::size_t(y) * std::size_t(icon.width) + std::size_t(x)];
                     // Only fully opaque pixels are compared; the others let the background show
                     // through, so the icon alone does not determine their colour.
                     if ((argb >> 24) != 0xFF) {
                         continue;
                     }
                     ++opaque;
                     // The icon's pixels have red in bits 16 to 23, a COLORREF has it in the
                     // lowest byte. So 0xFF102030 is expected as 0x00302010.
                     COLORREF const expected = RGB(BYTE(argb >> 16), BYTE(argb >> 8), BYTE(argb));
                     ASSERT_EQ(display.pixel(Surface(), 2 + x, 2 + y), expected)
                         << "icon pixel " << x << "," << y;
                 }
             }
             // Guards against an icon whose pixels were nearly all skipped, which would let the
             // loop pass without comparing anything.
             EXPECT_GT(opaque, 100);
             EXPECT_EQ(
                 reinterpret_cast<HICON>(SendMessageA(DialogWindow(), WM_QUERYDRAGICON, 0, 0)),
                 Dialog().m_hIcon);
             display.restore(Surface());
         },
         [&] {
             EXPECT_FALSE(IsIconic(DialogWindow()));
             // The grey button face is back, so the restored window shows its controls again in
             // place of the icon.
             EXPECT_EQ(ControlPixel(IDC_START), RGB(192, 192, 192));
         }});
}

}  // namespace
