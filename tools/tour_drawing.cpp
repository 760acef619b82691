/*
 * Draws a tour through the CPictureCanvas interface, so the same steps serve different output
 * formats. DrawTour calls the layers from the bottom up: board, labels, path, nodes, then the
 * marks of start and end. The order matters, because a later shape covers an earlier one: the
 * filled nodes hide the ends of the path's lines, and each number follows its node. Move m is
 * found at path[m - 1] throughout.
 */
#include "tools/tour_drawing.h"

#include <string>

#include "engine/colour_ramp.h"

namespace {

// The baseline that centres digits (about 0.72 em high) vertically on y.
double CentredBaseline(double y, double dSize) {
    // Half the digits' height, 0.72 / 2 = 0.36, is added because y grows downwards: at y = 100 and
    // size 20 the baseline is 107.2.
    return y + 0.36 * dSize;
}

PictureColour MoveColour(int nMove) {
    return ColourOfColorref(TourColour(nMove));
}

void DrawBoard(CPictureCanvas& canvas, const PictureGeometry& geometry) {
    // Covers the margin as well as the board, so it has to come first.
    canvas.Rectangle("background", {0, 0}, geometry.nSide, geometry.nSide,
                     Filled(kPictureBackground));
    for (int s = 0; s < kSquareCount; ++s) {
        canvas.Rectangle("square", SquareCorner(geometry, s), geometry.nCell, geometry.nCell,
                         Filled(SquareColour(s)));
    }
}

// File letters above and below the board, rank numbers left and right of it, each centred in
// the margin beside its column or row.
void DrawLabels(CPictureCanvas& canvas, const PictureGeometry& geometry) {
    const double dNear = 0.5 * geometry.nOrigin;
    // The far margin is what the board leaves over, which need not equal nOrigin: with side 100,
    // origin 9 and cells of 10 it is 11 wide, and its middle is at 94.5.
    const double dFar =
        geometry.nSide - 0.5 * (geometry.nSide - geometry.nOrigin - kBoardSize * geometry.nCell);
    for (int i = 0; i < kBoardSize; ++i) {
        // Squares 0 to 7 form the bottom row, so square i gives the x of column i; square 8 * i
        // starts row i and gives its y.
        const double dAlongFile = SquareCentre(geometry, i).x;
        const double dAlongRank = SquareCentre(geometry, kBoardSize * i).y;
        const std::string sFile(1, static_cast<char>('a' + i));
        const std::string sRank(1, static_cast<char>('1' + i));
        // Picture and board are square, so the same two distances serve as y for the letters and
        // as x for the numbers.
        for (double dAcross : {dNear, dFar}) {
            canvas.Text("label", {dAlongFile, CentredBaseline(dAcross, geometry.dLabelSize)},
                        geometry.dLabelSize, sFile, kPictureInk);
            canvas.Text("label", {dAcross, CentredBaseline(dAlongRank, geometry.dLabelSize)},
                        geometry.dLabelSize, sRank, kPictureInk);
        }
    }
}

// Each segment takes the colour of the move it ends on.
void DrawPath(CPictureCanvas& canvas, const PictureGeometry& geometry, const TourPath& path) {
    // Move 1 has no line leading to it. Move 2 joins path[0] to path[1], and so on for 63 lines.
    for (int nMove = 2; nMove <= kSquareCount; ++nMove) {
        canvas.Line("move", SquareCentre(geometry, path[nMove - 2]),
                    SquareCentre(geometry, path[nMove - 1]), geometry.dPathWidth,
                    MoveColour(nMove));
    }
}

void DrawNumber(CPictureCanvas& canvas, const PictureGeometry& geometry, PicturePoint centre,
                int nMove) {
    canvas.Text("number", {centre.x, CentredBaseline(centre.y, geometry.dNumberSize)},
                geometry.dNumberSize, std::to_string(nMove), kPictureInk);
}

void DrawNodes(CPictureCanvas& canvas, const PictureGeometry& geometry, const TourPath& path) {
    // Stops at move 63: the last move gets its square node in DrawStartAndEnd.
    for (int nMove = 1; nMove < kSquareCount; ++nMove) {
        const PicturePoint centre = SquareCentre(geometry, path[nMove - 1]);
        canvas.Circle("node", centre, geometry.dNodeRadius,
                      FilledAndOutlined(kNodeFill, MoveColour(nMove), geometry.dNodeRingWidth));
        DrawNumber(canvas, geometry, centre, nMove);
    }
}

void DrawStartAndEnd(CPictureCanvas& canvas, const PictureGeometry& geometry,
                     const TourPath& path) {
    const PicturePoint start = SquareCentre(geometry, path.front());
    // Has no fill, so the disc and the "1" already drawn inside it stay visible.
    canvas.Circle("start", start, geometry.dStartRingRadius,
                  Outlined(MoveColour(1), geometry.dStartRingWidth));

    const PicturePoint end = SquareCentre(geometry, path.back());
    const double dHalf = geometry.dEndHalfSide;
    // The canvas wants the corner, not the centre. dHalf reaches the middle of the border, so the
    // visible square extends half a border width further.
    canvas.Rectangle(
        "end", {end.x - dHalf, end.y - dHalf}, 2 * dHalf, 2 * dHalf,
        FilledAndOutlined(kNodeFill, MoveColour(kSquareCount), geometry.dEndBorderWidth));
    DrawNumber(canvas, geometry, end, kSquareCount);
}

}  // namespace

void DrawTour(CPictureCanvas& canvas, const PictureGeometry& geometry, const TourPath& path) {
    DrawBoard(canvas, geometry);
    DrawLabels(canvas, geometry);
    DrawPath(canvas, geometry, path);
    DrawNodes(canvas, geometry, path);
    DrawStartAndEnd(canvas, geometry, path);
}
