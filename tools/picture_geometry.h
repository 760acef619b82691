#pragma once

#include <cstdint>

// The accepted sides of a tour picture, in pixels.
inline constexpr int kMinPictureSide = 256;
inline constexpr int kMaxPictureSide = 4096;
inline constexpr int kDefaultPictureSide = 512;

struct PicturePoint {
    double x;
    double y;
};

struct PictureColour {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    bool operator==(const PictureColour&) const = default;
};

// A colour of the ramp (a COLORREF: red in the low byte).
PictureColour ColourOfColorref(std::uint32_t nColorref);

inline constexpr PictureColour kPictureBackground{255, 255, 255};
inline constexpr PictureColour kLightSquare{238, 232, 220};
inline constexpr PictureColour kDarkSquare{183, 169, 144};
inline constexpr PictureColour kPictureInk{34, 34, 34};
inline constexpr PictureColour kNodeFill{255, 255, 255};

// Where the parts of a tour picture of side nSide go, in pixels from its top left corner. The
// board's squares have a whole number of pixels; the margin around it holds the file letters
// (above and below) and the rank numbers (left and right). Every move is a node at its square's
// centre: a white disc ringed in the move's ramp colour with the move number inside; the path
// joins the nodes' centres. The start node has a second, wider ring around it; the end node is
// a square instead of a disc.
struct PictureGeometry {
    int nSide;
    int nCell;    // side of a square
    int nOrigin;  // left and top edge of the board
    double dPathWidth;
    double dNodeRadius;
    double dNodeRingWidth;
    double dStartRingRadius;  // centre line of the start's outer ring
    double dStartRingWidth;
    double dEndHalfSide;  // from the end node's centre to the centre line of its border
    double dEndBorderWidth;
    double dNumberSize;  // font size of the move numbers
    double dLabelSize;   // font size of the file letters and rank numbers
};

PictureGeometry PictureGeometryOfSide(int nSide);

// Top left corner and centre of square nSquare (0..63, a1 = 0 at the bottom left).
PicturePoint SquareCorner(const PictureGeometry& geometry, int nSquare);
PicturePoint SquareCentre(const PictureGeometry& geometry, int nSquare);

// Light or dark, as on a real board: a1 is dark.
PictureColour SquareColour(int nSquare);
