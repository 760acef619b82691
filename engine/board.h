#pragma once

#include "engine/square.h"

// The 8 x 8 board: squares 0..63 (8 x row + column, row 0 at the bottom, column 0 on the left)
// and one sentinel record.
inline constexpr int kBoardSize = 8;
inline constexpr int kSquareCount = kBoardSize * kBoardSize;
// Record after the last square; ends the working list of the ordering through its degree.
inline constexpr int kSentinel = kSquareCount;
inline constexpr int kSentinelDegree = 9;
// "No square": the start square's parent and the end mark of every neighbour list.
inline constexpr int kNoSquare = -1;
// Move number of a square that has had none since the board was built.
inline constexpr int kNoMoveNumber = -77;
inline constexpr int kKnightMoveCount = 8;

extern CSquare g_squares[kSquareCount + 1];
// Knight moves as (row delta, column delta); the order in which neighbour lists start out.
extern const int g_aKnightMoves[kKnightMoveCount][2];

// Brings every record back to its built state: all squares free, move numbers kNoMoveNumber,
// move indexes 0, static degrees, neighbour lists in ascending order of static degree (ties in
// the order of g_aKnightMoves). Leaves m_nParent and m_nNext as they were.
void BuildBoard();

// True when the records hold what every build sets and the search never changes: numbers,
// rows, columns, well-formed neighbour lists of knight moves ordered by static degree, degrees
// within 0..8 and the sentinel's fields. For use under assert.
bool BoardIsConsistent();

// True when some free square of 0..63 has degree 0 (the full scan of the dead-square test).
bool AnyFreeSquareOfDegreeZero();
