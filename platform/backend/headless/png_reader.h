// Reading PNG files back, for tests that check screenshots pixel by pixel.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;  // row by row

    COLORREF pixel(int x, int y) const;  // std::out_of_range outside the image
};

// std::runtime_error naming the file when it cannot be read as a PNG.
PngImage read_png(std::string const& path);
COLORREF read_png_pixel(std::string const& path, int x, int y);

}  // namespace platform
