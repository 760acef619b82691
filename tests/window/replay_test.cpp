// The display hooks, the colour ramp and the timed replay, on the virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <utility>

#include "engine/board.h"
#include "platform/testing/inspection.h"
#include "resources/resource.h"
#include "tests/window/program_fixture.h"

namespace {

using std::chrono::milliseconds;

// Watches a replay from the outside through two hooks of the display, one for the next sleep and
// one for the next present. Each hook arms itself again from its own callback, so once started it
// stays on for the rest of the run. A test starts them from a step before it clicks START or
// PROGRESS.
class ReplayTest : public ProgramTest {
protected:
    // Runs `check` inside every pause of the replay, with the number of the move just shown.
    void AtEveryPause(std::function<void(int)> check) {
        pauseCheck = std::move(check);
        pausesSeen = 0;
        ArmPause();
    }

    // Records every box change that reaches the screen: (square, text), in order.
    void RecordBoxChanges() {
        changes.clear();
        ArmPresent();
    }

    std::function<void(int)> pauseCheck;
    int pausesSeen = 0;
    std::vector<std::pair<int, std::string>> changes;

private:
    void ArmPause() {
        // The hook serves one sleep only, so the callback must arm the following one. The counter
        // is raised before the check, which makes the first pause number 1, like the first move.
        display.on_next_sleep([this] {
            pauseCheck(++pausesSeen);
            ArmPause();
        });
    }
    void ArmPresent() {
        display.on_next_present([this] {
            // A present tells only which rectangle reached the screen, so the box is found by
            // comparing that rectangle with the window rectangles of all 64 boxes. A present of
            // another area, such as a button, matches none and is not recorded. The text is read
            // at this moment, before a later change can replace it.
            test::HeadlessDriver::Present const& last = display.presents().back();
            for (int s = 0; s < kSquareCount; ++s) {
                RECT box{};
                GetWindowRect(Control(SquareBoxId(s)), &box);
                if (box == last.rect) {
                    changes.emplace_back(s, BoxText(s));
                }
            }
            ArmPresent();
        });
    }
};

TEST(ColourRampTest, DialogHoldsTheRampOfItsConstructor) {
    struct Entry {
        int move;
        COLORREF colour;
    };
    // The first and last moves of the five stretches of the ramp. From move 1 to 21 green grows by
    // 200, which is 10 a move; from 22 to 33 it loses 20 a move while blue gains 10; from 34 to 42
    // blue grows alone. Red then takes over from blue in the same way, up to move 64.
    Entry const telling[] = {{1, RGB(0, 55, 0)},    {21, RGB(0, 255, 0)},  {22, RGB(0, 235, 55)},
                             {33, RGB(0, 15, 165)}, {34, RGB(0, 0, 175)},  {42, RGB(0, 0, 255)},
                             {43, RGB(45, 0, 255)}, {55, RGB(165, 0, 15)}, {56, RGB(175, 0, 0)},
                             {64, RGB(255, 0, 0)}};
    test::HeadlessDriver display;
    platform::user::set_backend(&display);
    {
        // The inner scope ends the dialog's life while the backend is still set.
        CTourDlg dialog;
        for (Entry const& e : telling) {
            EXPECT_EQ(dialog.m_aColours[e.move - 1], e.colour) << "move " << e.move;
        }
    }
    platform::user::set_backend(nullptr);
}

TEST_F(ReplayTest, StartWithLiveDisplayOffReplaysEveryBoxOnceInMoveOrder) {
    int const start = 19;
    // Computed before Run, since the helper runs the engine on the same global squares that the
    // program uses.
    std::vector<int> const moves = TourMoveNumbers(start);
    Run({[&] { ClickBox(start); },
         [&] { ClickBox(20); },  // choose, then choose again: box 19 is empty once more
         [&] {
             ClickBox(start);
             display.type("z");  // a typed text stays until the replay reaches the box
             RecordBoxChanges();
             AtEveryPause([&](int k) {
                 EXPECT_EQ(Dialog().m_bReplaying, 1);
                 for (int s = 0; s < kSquareCount; ++s) {
                     std::string const before = s == start ? "1z" : "";
                     // Square 19 is move 1, so at the first pause it must already read "1" and no
                     // longer "1z". The square of move 5 must be empty at pause 4 and read "5"
                     // from pause 5 on.
                     std::string const shown = moves[s] <= k ? std::to_string(moves[s]) : before;
                     ASSERT_EQ(BoxText(s), shown) << "square " << s << " at pause " << k;
                 }
                 // Allows one live brush for each move at most. The comparison after Run then
                 // demands that none of them is left.
                 EXPECT_LE(platform::user::live_counts().brushes - countsAtStart.brushes, 64);
             });
             ClickControl(IDC_START);
         },
         [&] {
             EXPECT_EQ(pausesSeen, 64);
             ASSERT_EQ(display.sleeps().size(), 64u);
             for (milliseconds const pause : display.sleeps()) {
                 EXPECT_EQ(pause, milliseconds(600));
             }
             EXPECT_EQ(
                 std::accumulate(display.sleeps().begin(), display.sleeps().end(), milliseconds(0)),
                 milliseconds(38400));
             // Each box was written once, in move order, never emptied first.
             std::vector<std::pair<int, std::string>> replay(changes.end() - 64, changes.end());
             // Recording was already on when the click and the typed letter were handled, so other
             // changes may stand in front; the replay's own are the last 64.
             for (int k = 1; k <= 64; ++k) {
                 // Turns the table round and finds the square whose move is k. For k = 1 this is
                 // square 19, so the first pair must be (19, "1").
                 int const s = int(std::find(moves.begin(), moves.end(), k) - moves.begin());
                 EXPECT_EQ(replay[std::size_t(k - 1)], std::make_pair(s, std::to_string(k)));
             }
             EXPECT_EQ(Dialog().m_bReplaying, 0);
         }});
    EXPECT_EQ(platform::user::live_counts().brushes, countsAtStart.brushes);
}

TEST_F(ReplayTest, ReplayPaintsWhiteDigitsOnTheRampColour) {
    int const start = 0;
    std::vector<int> const moves = TourMoveNumbers(start);
    int const last = int(std::find(moves.begin(), moves.end(), 64) - moves.begin());
    Run({[&] {
             AtEveryPause([&](int k) {
                 if (k == 1) {
                     EXPECT_EQ(BoxBackground(start), RGB(0, 55, 0));
                     EXPECT_TRUE(BoxHasPixel(start, RGB(255, 255, 255)));
                 }
                 if (k == 64) {
                     EXPECT_EQ(BoxBackground(last), RGB(255, 0, 0));
                     EXPECT_TRUE(BoxHasPixel(last, RGB(255, 255, 255)));
                 }
                 // Checked at all 64 pauses: the ramp colour must not spread from the boxes to the
                 // buttons and the check box.
                 for (int const id : {IDC_START, IDC_RESET, IDC_PROGRESS, IDC_LIVE_DISPLAY}) {
                     EXPECT_EQ(ControlPixel(id), RGB(192, 192, 192)) << "control " << id;
                 }
             });
             ClickControl(IDC_START);
         },
         [&] {
             // Repainted after the replay: the base colouring, the number kept.
             HWND const box = Control(SquareBoxId(last));
             InvalidateRect(box, nullptr, TRUE);
             // Paints at once, within this step, so the pixels can be read on the following lines.
             UpdateWindow(box);
             EXPECT_EQ(BoxBackground(last), RGB(255, 255, 255));
             EXPECT_TRUE(BoxHasPixel(last, RGB(0, 0, 0)));
             EXPECT_EQ(BoxText(last), "64");
         }});
}

// The pixels of all 64 boxes, row by row.
std::vector<COLORREF> BoardPixels(platform::HeadlessDisplay const& display,
                                  platform::SurfaceId surface) {
    std::vector<COLORREF> pixels;
    for (int s = 0; s < kSquareCount; ++s) {
        RECT rect{};
        GetWindowRect(ProgramTest::Control(SquareBoxId(s)), &rect);
        for (LONG y = rect.top; y < rect.bottom; ++y) {
            for (LONG x = rect.left; x < rect.right; ++x) {
                pixels.push_back(display.pixel(surface, x, y));
            }
        }
    }
    return pixels;
}

// Covering and uncovering never repaint the board: the menu is a window of its own, the About
// box another, and what the display uncovers comes from the stored image, ramp colours and all.
TEST_F(ReplayTest, TheBoardIsUnchangedAfterTheMenuAndTheAboutBoxCloseOverIt) {
    std::vector<COLORREF> replayed;
    std::size_t presents = 0;
    RECT client{};
    // Takes client by reference. The rectangle is empty until the second step fills it, so this
    // must not be called earlier.
    auto uncover = [&] { display.expose(Surface(), client); };
    Run({[&] { ClickControl(IDC_START); },
         [&] {
             replayed = BoardPixels(display, Surface());
             GetClientRect(DialogWindow(), &client);
             // The count to hold against the one after the menu has closed; an equal number proves
             // that no window painted in between.
             presents = display.present_count(Surface());
             // A right click at the bottom right, where the menu reaches beyond the board.
             display.click(Surface(), client.right - 2, client.bottom - 2,
                           platform::MouseButton::right);
         },
         [&] {
             EXPECT_EQ(display.surfaces().size(), 2u) << "the menu is open";
             display.key(VK_ESCAPE);
             uncover();
         },
         [&] {
             EXPECT_EQ(display.surfaces().size(), 1u) << "the menu is closed";
             EXPECT_EQ(display.present_count(Surface()), presents) << "nothing was repainted";
             EXPECT_EQ(BoardPixels(display, Surface()), replayed);
             ChooseAboutFromSystemMenu();
         },
         [&] {
             ASSERT_EQ(display.surfaces().size(), 2u) << "the About box is open";
             display.key(VK_RETURN);
         },
         [&] {
             EXPECT_EQ(display.surfaces().size(), 1u) << "the About box is closed";
             uncover();
         },
         [&] { EXPECT_EQ(BoardPixels(display, Surface()), replayed); }});
}

TEST_F(ReplayTest, ProgressBeforeAnyStartChangesNoBoxAndTakesTheWholeReplay) {
    Run({[&] {
             RecordBoxChanges();
             ClickControl(IDC_PROGRESS);
         },
         [&] {
             EXPECT_TRUE(changes.empty());
             EXPECT_EQ(display.sleeps().size(), 64u);
             // No box changes, yet the replay keeps its full length: 64 pauses of 600 ms make
             // 38400 ms on the virtual clock.
             EXPECT_EQ(display.now(), milliseconds(38400));
             EXPECT_EQ(Dialog().m_bReplaying, 0);
         }});
}

TEST_F(ReplayTest, ProgressReplaysTheLastTourAfterResetOrANewStartSquare) {
    std::vector<int> const moves = TourMoveNumbers(44);
    // Used twice: as a step of its own after the first PROGRESS, and as a plain call after the
    // second.
    auto all_boxes_show_the_tour = [&] {
        for (int s = 0; s < kSquareCount; ++s) {
            EXPECT_EQ(BoxText(s), std::to_string(moves[s])) << "square " << s;
        }
    };
    // RESET, and later the choice of square 3, come between the tour and its replay. Both replays
    // must still show the tour from 44, and the second must leave 3 as the start square.
    Run({[&] { ClickBox(44); }, [&] { ClickControl(IDC_START); }, [&] { ClickControl(IDC_RESET); },
         [&] { ClickControl(IDC_PROGRESS); }, all_boxes_show_the_tour, [&] { ClickBox(3); },
         [&] { ClickControl(IDC_PROGRESS); },
         [&] {
             all_boxes_show_the_tour();
             EXPECT_EQ(Dialog().m_nStartSquare, 3);
         }});
}

TEST_F(ReplayTest, LiveDisplayFollowsTheHookCallsFromSquare55) {
    // The search from 55: moves 2..56 of its tour, then its retreats (see the engine's tests).
    std::vector<int> const order = {55, 61, 46, 63, 53, 47, 62, 52, 58, 48, 33, 16, 1,  11, 5,  15,
                                    30, 13, 7,  22, 39, 54, 60, 50, 56, 41, 24, 9,  3,  18, 8,  2,
                                    12, 6,  23, 38, 21, 4,  14, 31, 37, 20, 10, 0,  17, 32, 49, 59,
                                    42, 57, 40, 25, 19, 29, 35, 45, 51, 36, 26, 43, 28, 34, 44, 27};
    std::vector<std::pair<int, std::string>> expected;
    // Move 1 is already in box 55 when recording starts, so the list begins with move 2: order[1]
    // is 61, which gives the pair (61, "2").
    for (int move = 2; move <= 56; ++move) {
        expected.emplace_back(order[std::size_t(move - 1)], std::to_string(move));
    }
    // An empty text is a retreat. From 51, which keeps move 57, the search goes by 34 to move 62
    // on 36 and clears back to 34. It then tries 44 and 27, up to move 60, and clears back to 51.
    // The third way, by 36, 26, 43, 28, 34 and 44, ends with move 64 on 27.
    std::vector<std::pair<int, std::string>> const tail = {
        {51, "57"}, {34, "58"}, {28, "59"}, {43, "60"}, {26, "61"}, {36, "62"},
        {36, ""},   {26, ""},   {43, ""},   {28, ""},   {44, "59"}, {27, "60"},
        {27, ""},   {44, ""},   {34, ""},   {36, "58"}, {26, "59"}, {43, "60"},
        {28, "61"}, {34, "62"}, {44, "63"}, {27, "64"}};
    expected.insert(expected.end(), tail.begin(), tail.end());
    // 55 pairs for moves 2 to 56 and 22 in the tail.
    ASSERT_EQ(expected.size(), 77u);

    Run({[&] { ClickControl(IDC_LIVE_DISPLAY); }, [&] { ClickBox(55); },
         [&] {
             RecordBoxChanges();
             ClickControl(IDC_START);
         },
         [&] {
             EXPECT_EQ(changes, expected);
             EXPECT_EQ(BoxText(55), "1");
             // The boxes were filled during the search itself; a replay afterwards would have
             // slept 64 times.
             EXPECT_TRUE(display.sleeps().empty());
         }});
}

}  // namespace
