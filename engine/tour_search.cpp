#include "engine/tour_search.h"

#include <cassert>

#include "engine/board.h"
#include "engine/search_stats.h"

namespace {

// Abandons the current square, whose moves failed, and backs up through the squares that are
// exhausted too. Returns the square to resume, or kNoSquare when the start square was abandoned.
int AbandonAndBackUp(int nCurrent) {
    CSquare& failed = g_squares[nCurrent];
    ++g_searchStats.nAbandons;
    failed.ClearNumber();
    failed.m_bFree = 1;
    int nBack = failed.m_nParent;
    while (nBack != kNoSquare && g_squares[nBack].Retreat()) {
        nBack = g_squares[nBack].m_nParent;
    }
    return nBack;
}

}  // namespace

void BeginTour(int nStart) {
    assert(0 <= nStart && nStart < kSquareCount);
    BuildBoard();
    CSquare& start = g_squares[nStart];
    start.m_nParent = kNoSquare;
    start.m_nMoveIndex = 0;
    start.m_bFree = 0;
    start.m_nMoveNumber = 1;
    g_searchStats = {};
}

bool RunTourSearch(int nStart) {
    int nCurrent = nStart;
    int nPosition = 0;
    while (g_squares[nCurrent].m_nMoveNumber < kSquareCount) {
        CSquare& current = g_squares[nCurrent];
        if (current.TryNextMove(nPosition)) {
            const int nNext = current.m_nNext;
            g_squares[nNext].Enter(nCurrent);
            nCurrent = nNext;
            nPosition = 0;
            continue;
        }
        nCurrent = AbandonAndBackUp(nCurrent);
        if (nCurrent == kNoSquare) {
            return false;
        }
        nPosition = g_squares[nCurrent].m_nMoveIndex + 1;
    }
    assert(BoardIsConsistent());
    return true;
}
