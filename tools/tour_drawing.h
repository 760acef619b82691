#pragma once

#include <array>

#include "engine/board.h"
#include "tools/picture_canvas.h"

// Square of each move 1..64 of a tour.
using TourPath = std::array<int, kSquareCount>;

// Draws the board, its edge labels and the tour (see PictureGeometry) on the canvas, from the
// background up.
void DrawTour(CPictureCanvas& canvas, const PictureGeometry& geometry, const TourPath& path);
