#include "engine/board.h"

#include <cassert>

#include "engine/working_list.h"

CSquare g_squares[kSquareCount + 1];

const int g_aKnightMoves[kKnightMoveCount][2] = {
    {-2, -1}, {-2, +1}, {-1, -2}, {-1, +2}, {+1, -2}, {+1, +2}, {+2, -1}, {+2, +1},
};

namespace {

bool OnBoard(int nRow, int nCol) {
    return 0 <= nRow && nRow < kBoardSize && 0 <= nCol && nCol < kBoardSize;
}

// Number of the square that knight move nMove leads to from square nSquare, or kNoSquare when
// it leaves the board.
int KnightTarget(int nSquare, int nMove) {
    const int nRow = nSquare / kBoardSize + g_aKnightMoves[nMove][0];
    const int nCol = nSquare % kBoardSize + g_aKnightMoves[nMove][1];
    return OnBoard(nRow, nCol) ? nRow * kBoardSize + nCol : kNoSquare;
}

// Every field that a build sets, for record i; the neighbour list in move table order.
void ResetRecord(int i) {
    CSquare& square = g_squares[i];
    square.m_nRow = i / kBoardSize;
    square.m_nCol = i % kBoardSize;
    square.m_nIndex = i;
    square.m_bFree = 1;
    square.m_nMoveNumber = kNoMoveNumber;
    square.m_nMoveIndex = 0;
    square.m_nDegree = 0;
    if (i == kSentinel) {
        return;
    }
    int nCount = 0;
    for (int nMove = 0; nMove < kKnightMoveCount; ++nMove) {
        const int nTarget = KnightTarget(i, nMove);
        if (nTarget != kNoSquare) {
            square.m_aNeighbours[nCount++] = nTarget;
        }
    }
    square.m_aNeighbours[nCount] = kNoSquare;
}

void CountDegrees() {
    for (int s = 0; s < kSquareCount; ++s) {
        for (const int* p = g_squares[s].m_aNeighbours; *p != kNoSquare; ++p) {
            ++g_squares[*p].m_nDegree;
        }
    }
}

// Sorts the list of square s by degree through the working list: each neighbour goes in front
// of the first node of strictly greater degree, so equal degrees keep their order.
// cppcheck-suppress constParameter ; the sorted list is written back through pOut
void OrderNeighbours(CSquare& square, CWorkingList& list) {
    list.PushBack(kSentinel);
    for (const int* p = square.m_aNeighbours; *p != kNoSquare; ++p) {
        const int nDegree = g_squares[*p].m_nDegree;
        CWorkingList::Node* pAt = list.Head();
        while (g_squares[pAt->nSquare].m_nDegree <= nDegree) {
            pAt = pAt->pNext;
        }
        list.InsertBefore(pAt, *p);
    }
    int* pOut = square.m_aNeighbours;
    for (const CWorkingList::Node* pNode = list.Head(); pNode->nSquare != kSentinel;
         pNode = pNode->pNext) {
        *pOut++ = pNode->nSquare;
    }
    *pOut = kNoSquare;
    list.Clear();
}

int StaticDegree(int nSquare) {
    int nDegree = 0;
    for (int nMove = 0; nMove < kKnightMoveCount; ++nMove) {
        nDegree += KnightTarget(nSquare, nMove) != kNoSquare;
    }
    return nDegree;
}

// Compares the list of nSquare with its knight targets taken degree by degree, each degree in
// move table order: the ordering worked out without the working list.
bool ListIsOrdered(int nSquare) {
    const int* p = g_squares[nSquare].m_aNeighbours;
    for (int nDegree = 0; nDegree <= kKnightMoveCount; ++nDegree) {
        for (int nMove = 0; nMove < kKnightMoveCount; ++nMove) {
            const int nTarget = KnightTarget(nSquare, nMove);
            if (nTarget != kNoSquare && StaticDegree(nTarget) == nDegree && *p++ != nTarget) {
                return false;
            }
        }
    }
    return *p == kNoSquare;
}

bool RecordIsConsistent(int i) {
    const CSquare& square = g_squares[i];
    if (square.m_nIndex != i || square.m_nRow != i / kBoardSize ||
        square.m_nCol != i % kBoardSize || square.m_bFree > 1) {
        return false;
    }
    if (i == kSentinel) {
        return square.m_nDegree == kSentinelDegree;
    }
    return 0 <= square.m_nDegree && square.m_nDegree <= StaticDegree(i) && ListIsOrdered(i);
}

}  // namespace

void BuildBoard() {
    for (int i = 0; i <= kSentinel; ++i) {
        ResetRecord(i);
    }
    g_squares[kSentinel].m_nDegree = kSentinelDegree;
    CountDegrees();
    CWorkingList list;
    for (int s = 0; s < kSquareCount; ++s) {
        OrderNeighbours(g_squares[s], list);
    }
    assert(BoardIsConsistent());
}

bool BoardIsConsistent() {
    for (int i = 0; i <= kSentinel; ++i) {
        if (!RecordIsConsistent(i)) {
            return false;
        }
    }
    return true;
}

bool AnyFreeSquareOfDegreeZero() {
    for (int s = 0; s < kSquareCount; ++s) {
        if (g_squares[s].m_bFree == 1 && g_squares[s].m_nDegree == 0) {
            return true;
        }
    }
    return false;
}
