// The end-to-end harness's eyes on a screenshot (a PNG that grim took of a compositor's screen):
//   png_probe size FILE                    prints "WIDTH HEIGHT"
//   png_probe pixel FILE X Y               prints the pixel as RRGGBB
//   png_probe count FILE X Y W H RRGGBB    prints how many pixels of that rectangle have that
//   colour png_probe counts FILE RRGGBB X Y W H [X Y W H]...
//                                          the same for each rectangle, one line each
//   png_probe doubled SMALL BIG X Y W H    prints how many pixels of that rectangle of SMALL
//                                          differ from their 2 x 2 block in BIG (BIG is SMALL
//                                          drawn at twice the scale)
//   png_probe box FILE RRGGBB              prints "X Y W H", the smallest rectangle holding every
//                                          pixel of that colour ("0 0 0 0" for none)
// It exits with 0 on success, 1 when the file cannot be read, 2 on bad usage.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "platform/backend/headless/png_reader.h"

namespace {

// COLORREF keeps red in the low byte; the harness writes colours as RRGGBB.
unsigned rgb(COLORREF colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

int number(char const* text) {
    return int(std::strtol(text, nullptr, 0));
}

// Pixels of the rectangle at a[0..3] with the colour RRGGBB.
int count(platform::PngImage const& image, char** a, char const* colour) {
    int const x = number(a[0]);
    int const y = number(a[1]);
    int const w = number(a[2]);
    int const h = number(a[3]);
    auto const wanted = unsigned(std::strtoul(colour, nullptr, 16));
    int n = 0;
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) {
            n += rgb(image.pixel(col, row)) == wanted ? 1 : 0;
        }
    }
    return n;
}

// Pixels of SMALL's rectangle a[0..3] whose 2 x 2 block in BIG is not all of their colour.
int doubled(platform::PngImage const& small, platform::PngImage const& big, char** a) {
    int const x = number(a[0]);
    int const y = number(a[1]);
    int const w = number(a[2]);
    int const h = number(a[3]);
    int n = 0;
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) {
            COLORREF const colour = small.pixel(col, row);
            bool const same = big.pixel(2 * col, 2 * row) == colour &&
                              big.pixel(2 * col + 1, 2 * row) == colour &&
                              big.pixel(2 * col, 2 * row + 1) == colour &&
                              big.pixel(2 * col + 1, 2 * row + 1) == colour;
            n += same ? 0 : 1;
        }
    }
    return n;
}

// The smallest rectangle that holds every pixel of the colour RRGGBB.
RECT box(platform::PngImage const& image, char const* colour) {
    auto const wanted = unsigned(std::strtoul(colour, nullptr, 16));
    RECT r{image.width, image.height, 0, 0};
    for (int row = 0; row < image.height; ++row) {
        for (int col = 0; col < image.width; ++col) {
            if (rgb(image.pixel(col, row)) == wanted) {
                r = {std::min<LONG>(r.left, col), std::min<LONG>(r.top, row),
                     std::max<LONG>(r.right, col + 1), std::max<LONG>(r.bottom, row + 1)};
            }
        }
    }
    return r.left < r.right ? r : RECT{};
}

}  // namespace

int main(int argc, char** argv) {
    std::string_view const command = argc > 2 ? argv[1] : "";
    bool const usage = command == "size"      ? argc == 3
                       : command == "pixel"   ? argc == 5
                       : command == "count"   ? argc == 8
                       : command == "counts"  ? argc > 4 && (argc - 4) % 4 == 0
                       : command == "doubled" ? argc == 8
                       : command == "box"     ? argc == 4
                                              : false;
    if (!usage) {
        std::fprintf(stderr, "usage: png_probe size|pixel|count|counts|doubled|box FILE ...\n");
        return 2;
    }
    try {
        platform::PngImage const image = platform::read_png(argv[2]);
        if (command == "size") {
            std::printf("%d %d\n", image.width, image.height);
        } else if (command == "pixel") {
            std::printf("%06X\n", rgb(image.pixel(number(argv[3]), number(argv[4]))));
        } else if (command == "doubled") {
            std::printf("%d\n", doubled(image, platform::read_png(argv[3]), argv + 4));
        } else if (command == "box") {
            RECT const r = box(image, argv[3]);
            std::printf("%ld %ld %ld %ld\n", long(r.left), long(r.top), long(r.right - r.left),
                        long(r.bottom - r.top));
        } else if (command == "count") {
            std::printf("%d\n", count(image, argv + 3, argv[7]));
        } else {
            for (int i = 4; i < argc; i += 4) {
                std::printf("%d\n", count(image, argv + i, argv[3]));
            }
        }
        return 0;
    } catch (std::exception const& error) {
        std::fprintf(stderr, "png_probe: %s\n", error.what());
        return 1;
    }
}
