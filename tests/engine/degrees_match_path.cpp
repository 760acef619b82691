/*
 * Recounts the open neighbours of each square from the lists and free flags and compares them with
 * the stored degree, stopping at the first mismatch.
 */
#include "tests/engine/degrees_match_path.h"

#include "engine/board.h"

bool DegreesMatchPath(int nCurrent) {
    for (int s = 0; s < kSquareCount; ++s) {
        int nOpen = 0;
        for (const int* p = g_squares[s].m_aNeighbours; *p != kNoSquare; ++p) {
            // nCurrent is occupied but has not been left yet, so it still counts.
            nOpen += g_squares[*p].m_bFree == 1 || *p == nCurrent;
        }
        if (g_squares[s].m_nDegree != nOpen) {
            return false;
        }
    }
    return true;
}
