/*
 * Runs the knight's tour search from every start square and checks the tours, the statistics and
 * the display calls it makes along the way. A run needs BeginTour before RunTourSearch with the
 * same start; afterwards the tour is read back from the move numbers in g_squares. The display
 * hooks feed g_hooks, which gives the tests the exact sequence of entries and retreats, or lets an
 * observer inspect the board in the middle of a search. The last tests close squares by hand so
 * that the search has to fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/board.h"
#include "engine/search_stats.h"
#include "engine/tour_search.h"
#include "tests/engine/allocation_counter.h"
#include "tests/engine/board_snapshot.h"
#include "tests/engine/degrees_match_path.h"
#include "tests/engine/recording_hooks.h"

namespace {

bool IsKnightMove(int a, int b) {
    // Compares rows and columns, not square numbers, so a step across the board's edge is not
    // taken for a knight move.
    const int nRows = std::abs(a / 8 - b / 8);
    const int nCols = std::abs(a % 8 - b % 8);
    return (nRows == 1 && nCols == 2) || (nRows == 2 && nCols == 1);
}

// Squares in the order of their move numbers; -1 where no square holds a number.
std::vector<int> TourOrder() {
    std::vector<int> order(64, -1);
    for (int s = 0; s < kSquareCount; ++s) {
        const int nMove = g_squares[s].m_nMoveNumber;
        // The range check keeps the index below inside order; an unnumbered square holds -77.
        if (g_squares[s].m_bFree == 0 && 1 <= nMove && nMove <= 64) {
            order[nMove - 1] = s;
        }
    }
    return order;
}

// The fixture does not build the board, so each run relies on BeginTour to prepare it.
bool SearchFrom(int nStart) {
    BeginTour(nStart);
    return RunTourSearch(nStart);
}

class TourSearchTest : public testing::Test {
protected:
    void SetUp() override { ResetHooks(); }
};

TEST_F(TourSearchTest, BeginTourMakesTheStartSquareMoveOne) {
    // Starts from nonzero counters, so the zero sum below shows that BeginTour cleared them.
    g_searchStats = {1, 2, 3, 4};
    BeginTour(19);
    const CSquare& start = g_squares[19];
    EXPECT_EQ(start.m_nParent, kNoSquare);
    EXPECT_EQ(start.m_nMoveIndex, 0);
    EXPECT_EQ(start.m_bFree, 0);
    EXPECT_EQ(start.m_nMoveNumber, 1);
    EXPECT_EQ(g_searchStats.nEnters + g_searchStats.nAbandons + g_searchStats.nDeadSquareTests +
                  g_searchStats.nDeadSquaresFound,
              0);
    EXPECT_TRUE(g_hooks.calls.empty());
    EXPECT_TRUE(DegreesMatchPath(19));
}

TEST_F(TourSearchTest, BoardFromSquareZero) {
    // Move numbers as the board is drawn: row 7 first, columns 0..7.
    const int aBoard[8][8] = {
        {28, 43, 12, 63, 26, 41, 10, 7}, {13, 52, 27, 42, 11, 8, 25, 40},
        {44, 29, 62, 53, 64, 49, 6, 9},  {57, 14, 51, 48, 61, 54, 39, 24},
        {30, 45, 56, 59, 50, 47, 20, 5}, {15, 58, 33, 46, 55, 60, 23, 38},
        {34, 31, 2, 17, 36, 21, 4, 19},  {1, 16, 35, 32, 3, 18, 37, 22},
    };
    ASSERT_TRUE(SearchFrom(0));
    for (int nRow = 0; nRow < 8; ++nRow) {
        for (int nCol = 0; nCol < 8; ++nCol) {
            // The drawing starts with row 7, so the row is flipped: square 0 is found in the last
            // line and has move 1.
            EXPECT_EQ(g_squares[8 * nRow + nCol].m_nMoveNumber, aBoard[7 - nRow][nCol])
                << "row " << nRow << " column " << nCol;
        }
    }
    // This start makes the search retreat more than 2000 times, so the board above also covers
    // heavy backtracking.
    EXPECT_GT(g_searchStats.nAbandons, 2000);
    EXPECT_EQ(TourOrder().back(), 44);
}

// Move k is at index k - 1; the start square is move 1.
const std::vector<int> kTourFrom55 = {
    55, 61, 46, 63, 53, 47, 62, 52, 58, 48, 33, 16, 1,  11, 5,  15, 30, 13, 7,  22, 39, 54,
    60, 50, 56, 41, 24, 9,  3,  18, 8,  2,  12, 6,  23, 38, 21, 4,  14, 31, 37, 20, 10, 0,
    17, 32, 49, 59, 42, 57, 40, 25, 19, 29, 35, 45, 51, 36, 26, 43, 28, 34, 44, 27,
};

TEST_F(TourSearchTest, OrderAndCountsFromSquare55) {
    ASSERT_TRUE(SearchFrom(55));
    EXPECT_EQ(TourOrder(), kTourFrom55);
    // 70 entries less 7 retreats leave the 63 squares that follow the start square.
    EXPECT_EQ(g_searchStats.nEnters, 70);
    EXPECT_EQ(g_searchStats.nAbandons, 7);
    EXPECT_EQ(g_searchStats.nDeadSquareTests, 70);
    EXPECT_EQ(g_searchStats.nDeadSquaresFound, 0);
}

TEST_F(TourSearchTest, HookCallsFromSquare55) {
    std::vector<HookCall> expected;
    // The search runs straight to move 56. The start square is never shown, so the calls begin
    // with move 2.
    for (int nMove = 2; nMove <= 56; ++nMove) {
        expected.push_back(Show(kTourFrom55[nMove - 1], nMove));
    }
    // After 51 the search tries 34 and gets as far as move 62 on square 36, goes back to 34, tries
    // 44 and 27, and then gives up 34 as well. Square 36 takes over as move 58 and leads to the
    // end. That makes 15 shows and 7 clears, which with the 55 shows above gives 77 calls.
    const std::vector<HookCall> rest = {
        Show(51, 57), Show(34, 58), Show(28, 59), Show(43, 60), Show(26, 61), Show(36, 62),
        Clear(36),    Clear(26),    Clear(43),    Clear(28),    Show(44, 59), Show(27, 60),
        Clear(27),    Clear(44),    Clear(34),    Show(36, 58), Show(26, 59), Show(43, 60),
        Show(28, 61), Show(34, 62), Show(44, 63), Show(27, 64),
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    ASSERT_EQ(expected.size(), 77u);

    ASSERT_TRUE(SearchFrom(55));
    EXPECT_EQ(g_hooks.calls, expected);
}

TEST_F(TourSearchTest, SameTourAndHookCallsTwice) {
    for (int nStart : {0, 19, 55}) {
        ResetHooks();
        ASSERT_TRUE(SearchFrom(nStart));
        const std::vector<int> firstTour = TourOrder();
        const std::vector<HookCall> firstCalls = g_hooks.calls;
        // The second run starts on the board the first one left behind, so anything BeginTour
        // failed to reset could change the tour or the calls.
        ResetHooks();
        ASSERT_TRUE(SearchFrom(nStart));
        EXPECT_EQ(TourOrder(), firstTour) << "start " << nStart;
        EXPECT_EQ(g_hooks.calls, firstCalls) << "start " << nStart;
    }
}

TEST_F(TourSearchTest, SearchAllocatesNothing) {
    // Recording is off because a growing list of calls would allocate memory, and that would be
    // counted against the search.
    ResetHooks(false);
    BeginTour(0);
    // BeginTour stays outside the measured function, so its own allocations do not count.
    const AllocationCount count = CountAllocations([] { EXPECT_TRUE(RunTourSearch(0)); });
    EXPECT_EQ(count.nAllocations, 0);
    EXPECT_EQ(count.nReleases, 0);
}

// Each start square, checked as the search runs and at its end.
class EveryStartSquare : public testing::TestWithParam<int> {};

TEST_P(EveryStartSquare, GivesAnOpenTourWithoutBackingPastTheStart) {
    const int nStart = GetParam();
    ResetHooks(false);
    long nShows = 0;
    long nClears = 0;
    bool bDegreesHeld = true;
    // Must come after ResetHooks, which would drop it. It holds references to this test's locals
    // and so must not be called once the test has returned; the tests that run a search call
    // ResetHooks first.
    g_hooks.observer = [&](const HookCall& call) {
        // The start square is placed by BeginTour without a show, and it would be cleared only if
        // the search failed.
        EXPECT_NE(call.nSquare, nStart);
        if (call.bShow) {
            ++nShows;
            // Right after an entry the search is about to try the moves of the square entered.
            bDegreesHeld = bDegreesHeld && DegreesMatchPath(call.nSquare);
        } else {
            ++nClears;
        }
    };
    ASSERT_TRUE(SearchFrom(nStart));
    EXPECT_TRUE(bDegreesHeld);

    const std::vector<int> order = TourOrder();
    ASSERT_EQ(order.front(), nStart);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int s = 0; s < kSquareCount; ++s) {
        // Equality with 0..63 rules out duplicates as well as the -1 of a missing move number.
        ASSERT_EQ(sorted[s], s) << "every square exactly once";
    }
    for (int k = 1; k < kSquareCount; ++k) {
        EXPECT_TRUE(IsKnightMove(order[k - 1], order[k])) << "move " << k + 1;
        // The parent links must tell the same story as the move numbers: each square points back
        // to the one before it.
        EXPECT_EQ(g_squares[order[k]].m_nParent, order[k - 1]) << "move " << k + 1;
    }
    EXPECT_EQ(g_squares[nStart].m_nParent, kNoSquare);
    EXPECT_EQ(nShows, g_searchStats.nEnters);
    EXPECT_EQ(nClears, g_searchStats.nAbandons);
    // Each entry shows a square and each retreat clears one, so the difference is the number of
    // squares after the start.
    EXPECT_EQ(nShows - nClears, 63);
    EXPECT_TRUE(BoardIsConsistent());
}

// The upper end of the range is exclusive, so the starts are 0..63.
INSTANTIATE_TEST_SUITE_P(AllSquares, EveryStartSquare, testing::Range(0, 64));

TEST_F(TourSearchTest, OpenToursFromSquares0And55) {
    for (int nStart : {0, 55}) {
        ASSERT_TRUE(SearchFrom(nStart));
        // From 0 the tour ends on 44 and from 55 on 27, neither of which is a knight move from its
        // start.
        EXPECT_FALSE(IsKnightMove(nStart, TourOrder().back())) << "start " << nStart;
    }
}

TEST_F(TourSearchTest, EnterCountsOverAllStartSquares) {
    ResetHooks(false);
    std::vector<long> enters;
    for (int s = 0; s < kSquareCount; ++s) {
        ASSERT_TRUE(SearchFrom(s));
        enters.push_back(g_searchStats.nEnters);
    }
    const auto fewest = std::min_element(enters.begin(), enters.end());
    EXPECT_EQ(fewest - enters.begin(), 55);
    EXPECT_EQ(*fewest, 70);
    // min_element returns the first of equal values, so this count is what shows that no other
    // start also needs just 70.
    EXPECT_EQ(std::count(enters.begin(), enters.end(), 70), 1);

    std::vector<int> byCount(64);
    for (int s = 0; s < kSquareCount; ++s) {
        byCount[s] = s;
    }
    // Orders the start squares by falling entry count; the stable sort keeps equal counts in the
    // order of their square numbers.
    std::stable_sort(byCount.begin(), byCount.end(),
                     [&](int a, int b) { return enters[a] > enters[b]; });
    EXPECT_EQ(byCount[0], 50);
    EXPECT_GT(enters[50], 100000);
    EXPECT_EQ(byCount[1], 40);
    // A strict comparison, so second place is not shared.
    EXPECT_GT(enters[40], enters[byCount[2]]);

    EXPECT_EQ(std::count_if(enters.begin(), enters.end(), [](long n) { return n < 1000; }), 47);
    std::vector<long> sorted = enters;
    std::sort(sorted.begin(), sorted.end());
    // With 64 values the median is the mean of the two middle ones; comparing their sum with twice
    // 332 avoids a division.
    EXPECT_EQ(sorted[31] + sorted[32], 2 * 332) << sorted[31] << " and " << sorted[32];
}

// The departure from square 18 (eight neighbours) towards 1, with the neighbour at list position
// nDeadPosition left with a single way in, or none when nDeadPosition is -1.
struct DepartureCase {
    int nDeadPosition;
    bool bDead;
};

TEST_F(TourSearchTest, DeadSquareTestChargesTheDepartureOrUndoesIt) {
    // Position 0 is the square moved to and already occupied, so the dead square is placed first,
    // in the middle and last among the others. The number of degrees lowered before it is found
    // then varies, and each of them has to be put back.
    const DepartureCase aCases[] = {{-1, false}, {1, true}, {4, true}, {7, true}};
    for (const DepartureCase& c : aCases) {
        BeginTour(18);
        const std::vector<int> list = NeighbourList(18);
        g_squares[list[0]].Occupy();
        if (c.nDeadPosition >= 0) {
            // With degree 1, leaving square 18 takes away the last way in.
            g_squares[list[c.nDeadPosition]].m_nDegree = 1;
        }
        // Taken after the degree was set by hand, so the comparison shows just what the call
        // changed.
        const std::vector<RecordFields> before = SnapshotBoard();
        EXPECT_EQ(g_squares[18].DeadSquareAfterLeaving(18), c.bDead) << c.nDeadPosition;
        for (int s = 0; s < kSquareCount; ++s) {
            // If no dead square turns up, all eight neighbours lose one degree, including the
            // occupied square 1. If one does, nothing may differ from the snapshot.
            const bool bLowered = !c.bDead && std::find(list.begin(), list.end(), s) != list.end();
            EXPECT_EQ(g_squares[s].m_nDegree, before[s].nDegree - bLowered)
                << "square " << s << " dead position " << c.nDeadPosition;
        }
        EXPECT_EQ(g_searchStats.nDeadSquareTests, 1);
        EXPECT_EQ(g_searchStats.nDeadSquaresFound, c.bDead ? 1 : 0);
    }
}

// The test looks only at the squares whose degree it lowers; the full scan of the board, run by
// the engine's assertions, catches a dead square anywhere else, which the search never leaves.
TEST(TourSearchDeathTest, DeadSquareTestIsCheckedAgainstTheFullScan) {
    ResetHooks(false);
    BeginTour(0);
    g_squares[10].Occupy();
    // Square 63 is not a neighbour of square 0, so the call does not lower its degree, and only
    // the full scan can notice it.
    g_squares[63].m_nDegree = 0;
    // The pattern is matched against the error output of a child process, so the failed assertion
    // does not end the test run. It needs a build with assertions enabled.
    EXPECT_DEATH(g_squares[0].DeadSquareAfterLeaving(0), "AnyFreeSquareOfDegreeZero");
}

// Boards on which no tour exists, to drive the search back past its start square.
class ExhaustedSearchTest : public TourSearchTest {};

TEST_F(ExhaustedSearchTest, StartSquareWithoutFreeNeighbourIsAbandoned) {
    BeginTour(0);
    for (int n : NeighbourList(0)) {
        g_squares[n].m_bFree = 0;
    }
    EXPECT_FALSE(RunTourSearch(0));
    // The start square itself is given up: one clear, no entry, and the square is free again.
    EXPECT_EQ(g_hooks.calls, std::vector<HookCall>{Clear(0)});
    EXPECT_EQ(g_squares[0].m_bFree, 1);
    EXPECT_EQ(g_searchStats.nEnters, 0);
    EXPECT_EQ(g_searchStats.nDeadSquareTests, 0);
}

TEST_F(ExhaustedSearchTest, RetreatChainReachingTheStartEndsTheSearch) {
    // Only rows 0..2 stay open: the knight can never reach 64 squares.
    BeginTour(0);
    const std::vector<RecordFields> begun = SnapshotBoard();
    for (int s = 24; s < kSquareCount; ++s) {
        // Closes the square by its flag alone and leaves the degrees as they are, so the
        // comparison with begun at the end still holds.
        g_squares[s].m_bFree = 0;
    }
    EXPECT_FALSE(RunTourSearch(0));

    ASSERT_FALSE(g_hooks.calls.empty());
    EXPECT_EQ(g_hooks.calls.back(), Clear(0));
    EXPECT_GT(g_searchStats.nEnters, 0);
    // Each square entered is abandoned again, and the start square, which was never counted as
    // entered, adds one more.
    EXPECT_EQ(g_searchStats.nAbandons, g_searchStats.nEnters + 1);
    for (int s = 0; s < 24; ++s) {
        EXPECT_EQ(g_squares[s].m_bFree, 1) << s;
    }
    // Every departure has been taken back.
    for (int s = 0; s < kSquareCount; ++s) {
        EXPECT_EQ(g_squares[s].m_nDegree, begun[s].nDegree) << s;
    }
}

}  // namespace
