// An icon's pixels as the graphics services draw them and a display shows them.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// One image of an icon as 32-bit ARGB (premultiplied, Cairo's layout), row by row.
struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

}  // namespace platform
