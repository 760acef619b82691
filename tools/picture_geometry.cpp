/*
 * Turns a picture's side into the measures of the board, and square numbers into positions and
 * colours. The measures derive from one whole-number cell size, and the position functions take
 * the finished geometry.
 */
#include "tools/picture_geometry.h"

#include <algorithm>
#include <cassert>

#include "engine/board.h"

// The lowest byte comes first: 0x030201 gives {1, 2, 3}.
PictureColour ColourOfColorref(std::uint32_t nColorref) {
    return {static_cast<std::uint8_t>(nColorref), static_cast<std::uint8_t>(nColorref >> 8),
            static_cast<std::uint8_t>(nColorref >> 16)};
}

PictureGeometry PictureGeometryOfSide(int nSide) {
    assert(kMinPictureSide <= nSide && nSide <= kMaxPictureSide);
    // Eight squares and half a square of margin on each side.
    const int nCell = nSide / (kBoardSize + 1);
    const double c = nCell;
    // A side of 905 gives cells of 100 and an origin of 52, which leaves 53 at the far edge. The
    // path width stays at 1.5 for cells below 22.
    return {
        .nSide = nSide,
        .nCell = nCell,
        .nOrigin = (nSide - kBoardSize * nCell) / 2,
        .dPathWidth = std::max(1.5, 0.07 * c),
        .dNodeRadius = 0.26 * c,
        .dNodeRingWidth = 0.05 * c,
        .dStartRingRadius = 0.38 * c,
        .dStartRingWidth = 0.08 * c,
        .dEndHalfSide = 0.28 * c,
        .dEndBorderWidth = 0.08 * c,
        .dNumberSize = 0.26 * c,
        .dLabelSize = 0.3 * c,
    };
}

// Row 0 gets the largest y: with an origin of 50 and cells of 100, square 0 has its corner at (50,
// 750) and square 63 at (750, 50).
PicturePoint SquareCorner(const PictureGeometry& geometry, int nSquare) {
    assert(0 <= nSquare && nSquare < kSquareCount);
    const int nCol = nSquare % kBoardSize;
    const int nRow = nSquare / kBoardSize;
    return {static_cast<double>(geometry.nOrigin + nCol * geometry.nCell),
            static_cast<double>(geometry.nOrigin + (kBoardSize - 1 - nRow) * geometry.nCell)};
}

PicturePoint SquareCentre(const PictureGeometry& geometry, int nSquare) {
    const PicturePoint corner = SquareCorner(geometry, nSquare);
    return {corner.x + 0.5 * geometry.nCell, corner.y + 0.5 * geometry.nCell};
}

PictureColour SquareColour(int nSquare) {
    // Square 0 has an even sum and is dark; its neighbours 1 and 8 have a sum of 1 and are light.
    const bool bDark = (nSquare / kBoardSize + nSquare % kBoardSize) % 2 == 0;
    return bDark ? kDarkSquare : kLightSquare;
}
