#include "engine/square.h"

#include "engine/board.h"
#include "engine/search_stats.h"

CSquare::CSquare() {}

CSquare::~CSquare() {}

namespace {

void AddToDegrees(const int* aList, int nDelta) {
    for (const int* p = aList; *p != kNoSquare; ++p) {
        g_squares[*p].m_nDegree += nDelta;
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

bool CSquare::DeadSquareAfterLeaving(int nSquare) {
    ++g_searchStats.nDeadSquareTests;
    const int* aList = g_squares[nSquare].m_aNeighbours;
    AddToDegrees(aList, -1);
    if (!AnyFreeSquareOfDegreeZero()) {
        return false;
    }
    AddToDegrees(aList, +1);
    ++g_searchStats.nDeadSquaresFound;
    return true;
}

bool CSquare::Retreat() {
    AddToDegrees(m_aNeighbours, +1);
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
