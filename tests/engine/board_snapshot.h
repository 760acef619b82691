#pragma once

#include <array>
#include <vector>

#include "engine/board.h"

// The fields of one record, comparable as a whole.
struct RecordFields {
    int nRow, nCol, nIndex, nParent, nNext, nMoveIndex, nMoveNumber, nFree, nDegree;
    std::array<int, 9> aNeighbours;
    bool operator==(const RecordFields&) const = default;
};

RecordFields FieldsOf(const CSquare& square);

// All 65 records.
std::vector<RecordFields> SnapshotBoard();

// The neighbour list of a square up to its end mark, without it.
std::vector<int> NeighbourList(int nSquare);

// Filled by main before any test runs: whether every field of every record was still 0.
extern bool g_bBoardWasZeroAtStart;
