/*
 * Checks the board that BuildBoard sets up: the reset values of each record, the order of the
 * neighbour lists, and what a rebuild changes or leaves alone. The fixture builds a new board
 * before each test, so a test may damage g_squares freely. Expected degrees come from a
 * hand-written table and expected list order from the move table, independently of the engine's
 * own ordering code. The last tests damage single fields to see that BoardIsConsistent and
 * AnyFreeSquareOfDegreeZero react.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/board.h"
#include "engine/tour_search.h"
#include "tests/engine/allocation_counter.h"
#include "tests/engine/board_snapshot.h"
#include "tests/engine/recording_hooks.h"

namespace {

// Static degrees as the board is drawn: row 7 first.
constexpr int kDegreeTable[8][8] = {
    {2, 3, 4, 4, 4, 4, 3, 2}, {3, 4, 6, 6, 6, 6, 4, 3}, {4, 6, 8, 8, 8, 8, 6, 4},
    {4, 6, 8, 8, 8, 8, 6, 4}, {4, 6, 8, 8, 8, 8, 6, 4}, {4, 6, 8, 8, 8, 8, 6, 4},
    {3, 4, 6, 6, 6, 6, 4, 3}, {2, 3, 4, 4, 4, 4, 3, 2},
};

int StaticDegree(int nSquare) {
    // The table starts with row 7, so the row is flipped: square 8 is row 1, column 0, which reads
    // kDegreeTable[6][0], giving 3.
    return kDegreeTable[7 - nSquare / 8][nSquare % 8];
}

// Position in the move table of the move from nFrom to nTo.
int MoveTablePosition(int nFrom, int nTo) {
    for (int nMove = 0; nMove < kKnightMoveCount; ++nMove) {
        // Rows and columns are compared separately because a difference of square numbers is
        // ambiguous: 0 to 10 is a knight move, while 7 to 17 has the same difference of 10 but
        // crosses the board's edge.
        if (nFrom / 8 + g_aKnightMoves[nMove][0] == nTo / 8 &&
            nFrom % 8 + g_aKnightMoves[nMove][1] == nTo % 8) {
            return nMove;
        }
    }
    // No entry of the move table leads from nFrom to nTo.
    return -1;
}

class BoardTest : public testing::Test {
protected:
    void SetUp() override {
        ResetHooks(false);
        BuildBoard();
    }
};

TEST_F(BoardTest, KnightMoveTableInItsOrder) {
    const int aExpected[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2},
                                 {1, -2},  {1, 2},  {2, -1},  {2, 1}};
    for (int nMove = 0; nMove < kKnightMoveCount; ++nMove) {
        EXPECT_EQ(g_aKnightMoves[nMove][0], aExpected[nMove][0]) << nMove;
        EXPECT_EQ(g_aKnightMoves[nMove][1], aExpected[nMove][1]) << nMove;
    }
}

TEST_F(BoardTest, EverySquareIsResetWithItsStaticDegree) {
    int nTotal = 0;
    for (int s = 0; s < kSquareCount; ++s) {
        const CSquare& square = g_squares[s];
        EXPECT_EQ(square.m_nIndex, s);
        EXPECT_EQ(square.m_nRow, s / 8);
        EXPECT_EQ(square.m_nCol, s % 8);
        EXPECT_EQ(square.m_bFree, 1) << s;
        EXPECT_EQ(square.m_nMoveNumber, -77) << s;
        EXPECT_EQ(square.m_nMoveIndex, 0) << s;
        EXPECT_EQ(square.m_nDegree, StaticDegree(s)) << s;
        EXPECT_EQ(NeighbourList(s).size(), static_cast<std::size_t>(StaticDegree(s))) << s;
        nTotal += square.m_nDegree;
    }
    // Each of the 168 pairs of squares a knight move apart is counted from both ends, so the
    // degrees add up to 336.
    EXPECT_EQ(nTotal, 336);
}

TEST_F(BoardTest, SentinelRecord) {
    const CSquare& sentinel = g_squares[kSentinel];
    EXPECT_EQ(kSentinel, 64);
    EXPECT_EQ(sentinel.m_nIndex, 64);
    EXPECT_EQ(sentinel.m_nRow, 8);
    EXPECT_EQ(sentinel.m_nCol, 0);
    // One more than the highest degree a real square can have, which is 8.
    EXPECT_EQ(sentinel.m_nDegree, 9);
    EXPECT_EQ(sentinel.m_bFree, 1);
    EXPECT_EQ(sentinel.m_nMoveNumber, -77);
    EXPECT_EQ(sentinel.m_nMoveIndex, 0);
}

struct ListCase {
    int nSquare;
    std::vector<int> ordered;
};

TEST_F(BoardTest, ExampleListsAfterOrdering) {
    // Square 1 shows the sorting: the move table yields 11, 16, 18, whose static degrees are 6, 4
    // and 8, so the ordered list is 16, 11, 18.
    const ListCase aCases[] = {
        {0, {10, 17}},
        {1, {16, 11, 18}},
        {8, {2, 25, 18}},
        {10, {0, 4, 16, 25, 20, 27}},
        {18, {1, 8, 3, 24, 12, 33, 28, 35}},
        {27, {10, 12, 17, 33, 21, 37, 42, 44}},
        {36, {30, 46, 51, 53, 19, 21, 26, 42}},
        {55, {61, 38, 45}},
        {63, {46, 53}},
    };
    for (const ListCase& c : aCases) {
        EXPECT_EQ(NeighbourList(c.nSquare), c.ordered) << "square " << c.nSquare;
    }
    // A full list keeps its end mark in the ninth element.
    EXPECT_EQ(g_squares[18].m_aNeighbours[8], kNoSquare);
}

TEST_F(BoardTest, ListsAreKnightMovesByDegreeThenMoveTable) {
    for (int s = 0; s < kSquareCount; ++s) {
        const std::vector<int> list = NeighbourList(s);
        for (int n : list) {
            EXPECT_NE(MoveTablePosition(s, n), -1) << s << " -> " << n;
        }
        for (std::size_t k = 1; k < list.size(); ++k) {
            const int nBefore = list[k - 1];
            const int nAfter = list[k];
            // Lower static degree comes first, and equal degrees keep the order of the move table.
            // Both comparisons are strict, so a square listed twice fails as well.
            const bool bInOrder = StaticDegree(nBefore) < StaticDegree(nAfter) ||
                                  (StaticDegree(nBefore) == StaticDegree(nAfter) &&
                                   MoveTablePosition(s, nBefore) < MoveTablePosition(s, nAfter));
            EXPECT_TRUE(bInOrder) << "square " << s << " position " << k;
        }
    }
}

TEST_F(BoardTest, EightListsKeepTheMoveTableOrder) {
    std::vector<int> unchanged;
    for (int s = 0; s < kSquareCount; ++s) {
        const std::vector<int> list = NeighbourList(s);
        // Picks the squares where sorting by degree changes nothing. Square 0 is one: its
        // neighbours 10 and 17 both have degree 6, so the tie leaves them in move table order.
        if (std::is_sorted(list.begin(), list.end(), [s](int a, int b) {
                return MoveTablePosition(s, a) < MoveTablePosition(s, b);
            })) {
            unchanged.push_back(s);
        }
    }
    EXPECT_EQ(unchanged, (std::vector<int>{0, 2, 3, 7, 11, 19, 56, 63}));
}

TEST_F(BoardTest, TwoBuildsInARowGiveIdenticalRecords) {
    const std::vector<RecordFields> first = SnapshotBoard();
    BuildBoard();
    EXPECT_EQ(SnapshotBoard(), first);
}

TEST_F(BoardTest, RebuildAfterASearchRestoresAllButParentAndNext) {
    const std::vector<RecordFields> built = SnapshotBoard();
    BeginTour(0);
    ASSERT_TRUE(RunTourSearch(0));
    const std::vector<RecordFields> searched = SnapshotBoard();
    BuildBoard();
    const std::vector<RecordFields> rebuilt = SnapshotBoard();
    for (int i = 0; i <= kSentinel; ++i) {
        RecordFields expected = built[i];
        // A build does not write these two fields, so they still hold what the search left there;
        // the other fields must match the first build.
        expected.nParent = searched[i].nParent;
        expected.nNext = searched[i].nNext;
        EXPECT_EQ(rebuilt[i], expected) << "record " << i;
    }
}

TEST_F(BoardTest, BuildLeavesParentAndNextAlone) {
    for (int i = 0; i <= kSentinel; ++i) {
        // The values lie outside the record numbers 0..64 and differ from record to record, so a
        // write or a mix-up during the build would show.
        g_squares[i].m_nParent = 1000 + i;
        g_squares[i].m_nNext = 2000 + i;
    }
    BuildBoard();
    for (int i = 0; i <= kSentinel; ++i) {
        EXPECT_EQ(g_squares[i].m_nParent, 1000 + i);
        EXPECT_EQ(g_squares[i].m_nNext, 2000 + i);
    }
}

TEST_F(BoardTest, BuildAllocatesOneNodeBlockPerSquare) {
    const AllocationCount count = CountAllocations([] { BuildBoard(); });
    // The 64 lists hold 336 neighbours in all, so 64 allocations mean one block for a square's
    // list and not one for each neighbour. The equal number of releases shows that the build keeps
    // none of them.
    EXPECT_EQ(count.nAllocations, 64);
    EXPECT_EQ(count.nReleases, 64);
}

TEST_F(BoardTest, ConsistencyCheckAcceptsABuiltBoard) {
    EXPECT_TRUE(BoardIsConsistent());
}

struct Corruption {
    const char* szWhat;
    void (*pfnApply)();
};

TEST_F(BoardTest, ConsistencyCheckCatchesCorruptRecords) {
    // Each case breaks one rule of a built board. Square 0 has two neighbours, so its element 2 is
    // the end mark, and writing 27 there makes the list run on. Square 10 to square 1 is a
    // diagonal step, and 3 is above the static degree 2 of square 0.
    const Corruption aCases[] = {
        {"swapped list entries",
         [] { std::swap(g_squares[1].m_aNeighbours[0], g_squares[1].m_aNeighbours[1]); }},
        {"moved end mark", [] { g_squares[0].m_aNeighbours[2] = 27; }},
        {"list entry not a knight move", [] { g_squares[10].m_aNeighbours[0] = 1; }},
        {"wrong index", [] { g_squares[5].m_nIndex = 6; }},
        {"wrong row", [] { g_squares[9].m_nRow = 0; }},
        {"degree above static", [] { g_squares[0].m_nDegree = 3; }},
        {"negative degree", [] { g_squares[27].m_nDegree = -1; }},
        {"sentinel degree", [] { g_squares[kSentinel].m_nDegree = 8; }},
        {"free flag not a flag", [] { g_squares[3].m_bFree = 2; }},
    };
    for (const Corruption& c : aCases) {
        // A rebuild removes the damage of the previous case, so each check sees a single defect.
        BuildBoard();
        c.pfnApply();
        EXPECT_FALSE(BoardIsConsistent()) << c.szWhat;
    }
}

TEST_F(BoardTest, FullScanFindsOnlyFreeSquaresOfDegreeZero) {
    EXPECT_FALSE(AnyFreeSquareOfDegreeZero());
    // Square 63 is the last one the scan has to reach. It counts while it is free and stops
    // counting once it is occupied.
    g_squares[63].m_nDegree = 0;
    EXPECT_TRUE(AnyFreeSquareOfDegreeZero());
    g_squares[63].m_bFree = 0;
    EXPECT_FALSE(AnyFreeSquareOfDegreeZero());
    // The sentinel is marked free too, so the result stays false only if the scan ends before
    // record 64.
    g_squares[kSentinel].m_nDegree = 0;
    EXPECT_FALSE(AnyFreeSquareOfDegreeZero());
}

}  // namespace
