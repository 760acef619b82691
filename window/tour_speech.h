// What assistive technology tells of a tour as the board shows it, in the window's French: each
// move of a replay as it is shown, the replay's start and end, a live display's end, and the tour
// in move order as the board dialog's note, readable while the board stays as it is.
#pragma once

#include <string>

#include "engine/board.h"

class CWnd;

// "12, c5"; the first move names the start: "Parcours depuis d3. 1, d3".
std::string ReplayMoveText(int nMove, int nSquare);
inline constexpr char const kReplayDoneText[] = "Parcours complet.";
// "Parcours complet depuis c7, trouvé en 122 546 coups."
std::string LiveDisplayDoneText(int nStart, long nMoves);
// "Parcours depuis d3 : 1 d3, 2 b4, …, 64 f2." from the squares of moves 1 to 64 in order.
std::string TourNoteText(int const (&aSquares)[kSquareCount]);

// Tells the text through the board dialog, without moving the focus.
void AnnounceOnBoard(CWnd const& dialog, std::string const& text);
// The dialog's note: the tour the board's records hold (see TourNoteText), or none when they
// hold no complete tour.
void NoteBoardTour(CWnd const& dialog);
void ClearBoardNote(CWnd const& dialog);
