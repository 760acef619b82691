// The checks of a random session see each kind of fault that they stand for.
#include <gtest/gtest.h>

#include <functional>

#include "engine/board.h"
#include "engine/tour_search.h"
#include "resources/resource.h"
#include "tests/robustness/invariants.h"
#include "tests/window/program_fixture.h"
#include "window/live_display.h"

namespace robustness {
namespace {

// The cast matters where char is signed: the byte \303 would otherwise become a negative number,
// then a huge index, and set() would throw std::out_of_range.
std::bitset<256> Bytes(std::string_view bytes) {
    std::bitset<256> set;
    for (char const c : bytes) {
        set.set(static_cast<unsigned char>(c));
    }
    return set;
}

// The typed bytes form a set, not a count, so one typed 4 excuses any number of 4s. "644" passes
// with 4 typed because dropping one 4 leaves 64, and "01" passes with 0 typed because 1 is left.
// Without typing, "65", "0" and "01" fail: a number runs from 1 to 64 with no leading zero.
TEST(BoxTextTest, IsAMoveNumberOrNothingWithTypedBytesAnywhere) {
    struct Case {
        char const* text;
        char const* typed;
        bool valid;
    };
    Case const cases[] = {
        {"", "", true},
        {"1", "", true},
        {"64", "", true},
        {"65", "", false},
        {"0", "", false},
        {"01", "", false},
        {"99", "", false},
        {"-77", "", false},
        {"1x", "", false},
        {"1x", "x", true},
        {"x1x", "x", true},
        {"01", "0", true},
        {"99", "9", true},
        {"644", "4", true},
        {"6 4", " ", true},
        {"x", "y", false},
        {"\303\251", "\303\251", true},
        {"4\342\202\2546", "\342\202\254", true},
        {"12a", "a", true},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(IsBoxText(c.text, Bytes(c.typed)), c.valid)
            << "\"" << c.text << "\" with \"" << c.typed << "\" typed";
    }
}

class BoardRecordsTest : public ::testing::Test {
protected:
    // The squares are global, so a board spoiled here would otherwise reach the next test of the
    // same process.
    void TearDown() override { BuildBoard(); }

    // ASSERT_TRUE needs a function that returns void, and when it fails it leaves this function,
    // not the test that called it.
    static void FindTour(int start) {
        g_bLiveDisplay = 0;  // the hooks only test the flag then: no window is needed
        BeginTour(start);
        ASSERT_TRUE(RunTourSearch(start));
    }
};

TEST_F(BoardRecordsTest, FreshBoardsAndCompleteToursPass) {
    BuildBoard();
    EXPECT_FALSE(CheckBoardRecords());
    for (int const start : {0, 27, 63}) {
        FindTour(start);
        EXPECT_FALSE(CheckBoardRecords()) << "tour from " << start;
    }
}

TEST_F(BoardRecordsTest, AnythingElseIsAFault) {
    struct Case {
        char const* name;
        std::function<void()> spoil;
    };
    // Swapping two moves keeps every number from 1 to 64 on the board once, so that case needs a
    // check of the order of the moves and not just of the set of numbers.
    Case const cases[] = {
        {"a fresh board with one move", [] { g_squares[9].m_nMoveNumber = 1; }},
        {"a fresh board with one square taken", [] { g_squares[9].m_bFree = 0; }},
        {"a tour with a square free again", [] { g_squares[30].m_bFree = 1; }},
        {"a tour with a move twice",
         [] { g_squares[30].m_nMoveNumber = g_squares[31].m_nMoveNumber; }},
        {"a tour with two moves swapped",
         [] { std::swap(g_squares[0].m_nMoveNumber, g_squares[63].m_nMoveNumber); }},
        {"a tour cut short", [] { g_squares[40].m_nMoveNumber = 65; }},
    };
    for (Case const& c : cases) {
        // The name decides the board that is spoiled: "a fresh" gets an empty board, any other
        // name a complete tour from square 12. A new case has to begin its name accordingly.
        if (std::string_view(c.name).starts_with("a fresh")) {
            BuildBoard();
        } else {
            FindTour(12);
        }
        c.spoil();
        std::optional<Failure> const failure = CheckBoardRecords();
        // A fatal check, because the next line reads through the optional.
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(failure->check, "board") << c.name;
    }
}

using InvariantsTest = ProgramTest;

// The cases share one running program, so each undo has to bring back exactly what its spoil
// changed, or the next case would report the earlier fault.
TEST_F(InvariantsTest, EachFaultOfTheRunningProgramIsSeenAndUndoingItClearsIt) {
    struct Case {
        char const* check;
        std::function<void()> spoil;
        std::function<void()> undo;
    };
    // The lambdas below hold these by reference, from one case's spoil to its undo, so they are
    // declared outside the step that runs the cases.
    HDC held = nullptr;
    std::vector<HBRUSH> brushes;
    Case const cases[] = {
        {"box_text", [] { SetWindowTextA(Control(SquareBoxId(10)), "65"); },
         [] { SetWindowTextA(Control(SquareBoxId(10)), ""); }},
        {"box_text", [] { SetWindowTextA(Control(SquareBoxId(63)), "1q"); },
         [] { SetWindowTextA(Control(SquareBoxId(63)), "1"); }},
        {"live_display", [] { g_bLiveDisplay = 1; }, [] { g_bLiveDisplay = 0; }},
        {"live_display", [] { Dialog().m_bLiveDisplay = 1; }, [] { Dialog().m_bLiveDisplay = 0; }},
        {"counts", [&] { held = GetDC(Control(IDC_START)); },
         [&] { ReleaseDC(Control(IDC_START), held); }},
        {"counts",
         [&] {
             // Makes 65 brushes, i from 0 to 64, one more than the board has squares.
             for (int i = 0; i <= 64; ++i) {
                 brushes.push_back(CreateSolidBrush(RGB(i, 2, 3)));
             }
         },
         [&] {
             // The exchange empties the vector before the brushes are deleted, so no dead handle
             // stays in it.
             for (HBRUSH const brush : std::exchange(brushes, {})) {
                 DeleteObject(brush);
             }
         }},
        {"replaying", [] { Dialog().m_bReplaying = 1; }, [] { Dialog().m_bReplaying = 0; }},
        {"start_square", [] { Dialog().m_nStartSquare = 64; }, [] { Dialog().m_nStartSquare = 0; }},
        {"board", [] { g_squares[5].m_nMoveNumber = 3; }, [] { BuildBoard(); }},
    };
    Run({[&] {
        Invariants const invariants(display, countsAtStart);
        // Without a clean start, a failure in the loop could not be put down to the case that was
        // just spoiled.
        ASSERT_FALSE(invariants.WhileRunning({}));
        for (Case const& c : cases) {
            c.spoil();
            std::optional<Failure> const failure = invariants.WhileRunning({});
            ASSERT_TRUE(failure) << c.check;
            EXPECT_EQ(failure->check, c.check) << failure->detail;
            c.undo();
            EXPECT_FALSE(invariants.WhileRunning({})) << "after undoing " << c.check;
        }
    }});
}

TEST_F(InvariantsTest, AnObjectLeftAfterTheEndIsSeen) {
    Run({});
    Invariants const invariants(display, countsAtStart);
    // Checked before the brush is made, so that the failure below can come from the brush alone.
    EXPECT_FALSE(invariants.AfterEnd());
    HBRUSH const left = CreateSolidBrush(RGB(9, 9, 9));
    std::optional<Failure> const failure = invariants.AfterEnd();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->check, "end_counts");
    // Gives the brush back so that later tests in the process do not count it.
    DeleteObject(left);
}

}  // namespace
}  // namespace robustness
