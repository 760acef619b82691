/*
 * Copies the global board into plain values that tests can keep and compare after the board has
 * changed. SnapshotBoard passes each record through FieldsOf, and NeighbourList reads one square's
 * list.
 */
#include "tests/engine/board_snapshot.h"

#include <algorithm>

bool g_bBoardWasZeroAtStart = false;

RecordFields FieldsOf(const CSquare& square) {
    // The initialisers follow the declaration order of RecordFields, since they are matched by
    // position.
    RecordFields fields{square.m_nRow,        square.m_nCol,
                        square.m_nIndex,      square.m_nParent,
                        square.m_nNext,       square.m_nMoveIndex,
                        square.m_nMoveNumber, square.m_bFree,
                        square.m_nDegree,     {}};
    std::copy_n(square.m_aNeighbours, 9, fields.aNeighbours.begin());
    return fields;
}

std::vector<RecordFields> SnapshotBoard() {
    std::vector<RecordFields> board;
    for (const CSquare& square : g_squares) {
        board.push_back(FieldsOf(square));
    }
    return board;
}

std::vector<int> NeighbourList(int nSquare) {
    std::vector<int> list;
    // The walk relies on the end mark; a list of eight neighbours has it in the ninth element.
    for (const int* p = g_squares[nSquare].m_aNeighbours; *p != kNoSquare; ++p) {
        list.push_back(*p);
    }
    return list;
}
