// What the search keeps true of the board's degrees, checked from outside it.
#pragma once

// True when the degree of every square 0..63 is the number of its neighbours that are free or
// are nCurrent: what holds whenever the search is about to try the moves of nCurrent.
bool DegreesMatchPath(int nCurrent);
