// Reads a replayed board back from a PNG of the board window's client area, as a person reads the
// screen: `screen_board FILE` prints the move number of each box from its colour, 8 lines, row 7
// first (0 for a box whose colour is no colour of the ramp). The box geometry follows the board
// template; the dialog base units come from the client size (240 x 207 dialog units), at any
// scale.
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/colour_ramp.h"
#include "platform/backend/headless/png_reader.h"

namespace {

int ToPixels(int units, double base, int divisor) {
    return int(std::floor(units * base / divisor + 0.5));
}

int MoveOfColour(COLORREF colour) {
    for (int k = 1; k <= 64; ++k) {
        if (TourColour(k) == colour) {
            return k;
        }
    }
    return 0;
}

// The colour just inside the top left corner of the box of square (row, col): 4 pixels in at
// scale 1 (base units of 6 x 13), past a border that is as many times wider as the picture is.
COLORREF BoxColour(platform::PngImage const& image, int row, int col) {
    double const bx = std::round(image.width * 4.0 / 240);
    double const by = std::round(image.height * 8.0 / 207);
    int const inside = int(std::lround(4 * bx / 6));
    return image.pixel(ToPixels(7 + 20 * col, bx, 4) + inside,
                       ToPixels(142 - 19 * row, by, 8) + inside);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screen_board FILE.png\n");
        return 2;
    }
    try {
        platform::PngImage const image = platform::read_png(argv[1]);
        for (int row = 7; row >= 0; --row) {
            for (int col = 0; col < 8; ++col) {
                std::printf(col == 0 ? "%d" : " %d", MoveOfColour(BoxColour(image, row, col)));
            }
            std::printf("\n");
        }
        return 0;
    } catch (std::exception const& error) {
        std::fprintf(stderr, "screen_board: %s\n", error.what());
        return 1;
    }
}
