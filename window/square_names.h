// The names of the squares as a chess player reads them, which assistive technology gives the
// boxes: square n is on file n mod 8 ("a" to "h") and rank n div 8 + 1, so square 0 is "a1" and
// square 63 "h8".
#pragma once

#include <string>

class CWnd;

std::string SquareName(int nSquare);
// Gives each of the dialog's 64 boxes its square's name.
void NameSquareBoxes(CWnd const& dialog);
