#include <gtest/gtest.h>

#include "tests/engine/board_snapshot.h"

int main(int argc, char** argv) {
    // Before anything builds the board: static storage plus constructors that set nothing.
    const RecordFields zero{};
    const std::vector<RecordFields> board = SnapshotBoard();
    g_bBoardWasZeroAtStart =
        std::all_of(board.begin(), board.end(), [&](const RecordFields& r) { return r == zero; });
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
