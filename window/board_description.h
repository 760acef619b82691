// What assistive technology reads out about the board beyond its name: how to move on it.
#pragma once

class CWnd;

inline constexpr char const kBoardDescription[] =
    "Échiquier de 64 cases, de a1 en bas à gauche à h8 en haut à droite. Flèches haut et bas : "
    "la case au-dessus ou au-dessous ; gauche et droite : le curseur, puis la case voisine. La "
    "case atteinte devient la case de départ. Tab : les boutons.";

// Gives the board dialog its description.
void DescribeBoard(CWnd const& dialog);
