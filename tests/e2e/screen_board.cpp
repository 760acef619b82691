// Reads the board window back from a PNG of its client area, as a person reads the screen:
//   screen_board board FILE        the move number of each box from its colour, 8 lines, row 7
//                                  first (0 for a box whose colour is no colour of the ramp)
//   screen_board ink FILE SQUARE   how many dark (text) pixels the box of SQUARE holds
//   screen_board white FILE SQUARE how many white pixels it holds (the digits of a replay)
//   screen_board centre FILE SQUARE   the box's centre, "X Y", in client pixels
// The box geometry follows the board template; the dialog base units come from the client size.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/colour_ramp.h"
#include "platform/backend/headless/png_reader.h"

namespace {

struct Box {
    int left, top, width, height;
};

Box BoxOf(platform::PngImage const& image, int square) {
    // The board dialog is 240 x 207 dialog units; a box 22 x 20 at (7 + 20 col, 142 - 19 row).
    double const bx = std::round(image.width * 4.0 / 240);
    double const by = std::round(image.height * 8.0 / 207);
    auto px = [](double units, double base, double divisor) {
        return int(std::floor(units * base / divisor + 0.5));
    };
    int const row = square / 8;
    int const col = square % 8;
    return {px(7 + 20 * col, bx, 4), px(142 - 19 * row, by, 8), px(22, bx, 4), px(20, by, 8)};
}

int MoveOfColour(COLORREF colour) {
    for (int k = 1; k <= 64; ++k) {
        if (TourColour(k) == colour) {
            return k;
        }
    }
    return 0;
}

bool IsDark(COLORREF c) {
    return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 192;
}

bool IsWhite(COLORREF c) {
    return c == 0xFFFFFF;
}

int PrintBoard(platform::PngImage const& image) {
    for (int row = 7; row >= 0; --row) {
        for (int col = 0; col < 8; ++col) {
            Box const box = BoxOf(image, 8 * row + col);
            std::printf(col == 0 ? "%d" : " %d",
                        MoveOfColour(image.pixel(box.left + 4, box.top + 4)));
        }
        std::printf("\n");
    }
    return 0;
}

int PrintCount(platform::PngImage const& image, int square, bool (*counts)(COLORREF)) {
    Box const box = BoxOf(image, square);
    int count = 0;
    for (int y = box.top + 3; y < box.top + box.height - 3; ++y) {
        for (int x = box.left + 3; x < box.left + box.width - 3; ++x) {
            count += counts(image.pixel(x, y)) ? 1 : 0;
        }
    }
    std::printf("%d\n", count);
    return 0;
}

int PrintCentre(platform::PngImage const& image, int square) {
    Box const box = BoxOf(image, square);
    std::printf("%d %d\n", box.left + box.width / 2, box.top + box.height / 2);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::string const mode = argc >= 3 ? argv[1] : "";
        if (mode == "board" && argc == 3) {
            return PrintBoard(platform::read_png(argv[2]));
        }
        if ((mode == "ink" || mode == "white" || mode == "centre") && argc == 4) {
            platform::PngImage const image = platform::read_png(argv[2]);
            int const square = std::atoi(argv[3]);
            if (mode == "centre") {
                return PrintCentre(image, square);
            }
            return PrintCount(image, square, mode == "ink" ? IsDark : IsWhite);
        }
        std::fprintf(stderr, "usage: screen_board board FILE | ink|white|centre FILE SQUARE\n");
        return 2;
    } catch (std::exception const& error) {
        std::fprintf(stderr, "screen_board: %s\n", error.what());
        return 1;
    }
}
