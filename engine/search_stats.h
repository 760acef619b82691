#pragma once

// What a search did, counted by the square operations; BeginTour sets it to zero.
struct SearchStats {
    long nEnters;            // Enter calls
    long nAbandons;          // squares the search abandoned (its ClearNumber calls)
    long nDeadSquareTests;   // DeadSquareAfterLeaving calls
    long nDeadSquaresFound;  // of those, the ones that found a dead square
};

extern SearchStats g_searchStats;
