#include "engine/square.h"

#include <cassert>

#include "engine/board.h"
#include "engine/search_stats.h"

// cppcheck-suppress uninitMemberVar ; the records keep the zeros of their static storage
CSquare::CSquare() {}

CSquare::~CSquare() {}

namespace {

// Raises the degrees of the squares from pFirst up to (not including) pEnd.
void RaiseDegrees(const int* pFirst, const int* pEnd) {
    for (const int* p = pFirst; p != pEnd; ++p) {
        ++g_squares[*p].m_nDegree;
    }
}

}  // namespace

bool CSquare::TryNextMove(int nPosition) {
    for (int p = nPosition; m_aNeighbours[p] != kNoSquare; ++p) {
        CSquare& next = g_squares[m_aNeighbours[p]];
        if (next.m_bFree != 1) {
            continue;
        }
        m_nNext = next.m_nIndex;
        next.Occupy();
        if (!DeadSquareAfterLeaving(m_nIndex)) {
            m_nMoveIndex = p;
            return true;
        }
        next.Release();
    }
    return false;
}

// Lowers the degree of every neighbour of nSquare and looks for a free square left with degree
// 0 among them alone: the search calls this only when no free square has degree 0 (true after a
// build, kept by every move that this test lets through, restored by every retreat, which undoes
// the departures in reverse order), so a dead square can only be one whose degree has just been
// lowered. On the first one found, the degrees lowered so far are raised again. When none is
// found, debug builds confirm it with the scan of all squares 0..63.
bool CSquare::DeadSquareAfterLeaving(int nSquare) {
    ++g_searchStats.nDeadSquareTests;
    const int* aList = g_squares[nSquare].m_aNeighbours;
    for (const int* p = aList; *p != kNoSquare; ++p) {
        CSquare& neighbour = g_squares[*p];
        // One branch for both tests: most neighbours pass them.
        if ((--neighbour.m_nDegree == 0) & (neighbour.m_bFree == 1)) {
            RaiseDegrees(aList, p + 1);
            ++g_searchStats.nDeadSquaresFound;
            return true;
        }
    }
    assert(!AnyFreeSquareOfDegreeZero());
    return false;
}

bool CSquare::Retreat() {
    for (const int* p = m_aNeighbours; *p != kNoSquare; ++p) {
        ++g_squares[*p].m_nDegree;
    }
    if (m_aNeighbours[m_nMoveIndex + 1] != kNoSquare) {
        return false;
    }
    ++g_searchStats.nAbandons;
    ClearNumber();
    m_bFree = 1;
    return true;
}

void CSquare::Enter(int nParent) {
    ++g_searchStats.nEnters;
    m_nParent = nParent;
    m_nMoveNumber = g_squares[nParent].m_nMoveNumber + 1;
    ShowNumber(false, false);
}

void CSquare::Occupy() {
    m_bFree = 0;
}

void CSquare::Release() {
    m_bFree = 1;
}
