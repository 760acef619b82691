// What assistive technology reads out about the board beyond its name, once as it opens: how to
// move on it and how to read the tour it shows.
#pragma once

class CWnd;

inline constexpr char const kBoardDescription[] =
    "Cases de a1, en bas à gauche, à h8. Flèches : la case voisine, qui devient le départ. "
    "F2 : lire le parcours.";

// Gives the board dialog its description.
void DescribeBoard(CWnd const& dialog);
