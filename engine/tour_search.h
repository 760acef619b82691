#pragma once

// The tour search without a window. The board dialog's StartTour is BeginTour followed by its
// SolveTour, which is RunTourSearch followed by the replay when live display is off.

// Builds the board and makes nStart (0..63) move 1, the only square on the path; zeroes
// g_searchStats.
void BeginTour(int nStart);

// Extends the path from nStart by depth-first search with retreat until a square has move
// number 64, and returns true. Returns false only when every move of the start square has been
// used up (impossible on the full board from BeginTour): the start square has then been
// abandoned too, and every square the search entered is free again.
bool RunTourSearch(int nStart);
