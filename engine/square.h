#pragma once

#include <cstdint>

// The record of one square of the board (and of the sentinel). Plain data: the board is the
// global array g_squares of these records (engine/board.h), and the search keeps all of its
// state in them.
//
// The constructor and destructor set nothing, so the records of the static array keep the
// zeros that static storage starts with.
//
// ShowNumber and ClearNumber are the two display hooks through which the search reports its
// progress. The engine declares them but does not define them: every program that links the
// engine defines them itself (the board window shows the number in the square's box, the
// command-line tool counts or prints the calls, the tests record them).
class CSquare {
public:
    CSquare();
    virtual ~CSquare();

    // Tries the moves of this (the current) square from list position nPosition on, in list
    // order; true when a move was made: m_nNext is the successor, occupied, and m_nMoveIndex
    // its list position.
    bool TryNextMove(int nPosition);
    // Charges the departure from square nSquare (lowers its neighbours' degrees); true, with the
    // degrees restored, when a free square can then no longer be entered.
    bool DeadSquareAfterLeaving(int nSquare);
    // Backs into this square: undoes the charge of its last departure; true when it has no
    // further list entry, in which case it has been abandoned.
    bool Retreat();
    // Enters this square from square nParent and shows its move number.
    void Enter(int nParent);
    void Occupy();
    void Release();

    // Display hooks (defined by the program that links the engine, see above).
    void ShowNumber(bool bReplayStyle, bool bFirstMove);
    void ClearNumber();

    std::int32_t m_nRow;
    std::int32_t m_nCol;
    std::int32_t m_nIndex;
    std::int32_t m_nParent;
    std::int32_t m_nNext;
    std::int32_t m_nMoveIndex;
    std::int32_t m_nMoveNumber;
    std::uint8_t m_bFree;
    std::int32_t m_nDegree;
    std::int32_t m_aNeighbours[9];
};
