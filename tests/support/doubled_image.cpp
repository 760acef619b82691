/*
 * Checks that an image drawn at twice the scale is the base image with each pixel repeated as a 2
 * by 2 block. It stops at the first mismatch and describes it in the result, along with how many
 * base pixels were looked at.
 */
#include "tests/support/doubled_image.h"

#include <algorithm>

namespace test {

Doubling compare_doubled(platform::HeadlessDisplay::Image const& base,
                         platform::HeadlessDisplay::Image const& doubled,
                         std::vector<RECT> const& skipped) {
    Doubling result;
    // Comes first because the loops below take their bounds from the base image alone and would
    // read outside a smaller doubled one.
    if (doubled.width != 2 * base.width || doubled.height != 2 * base.height) {
        result.difference = "the image is " + std::to_string(doubled.width) + " x " +
                            std::to_string(doubled.height) + ", not twice " +
                            std::to_string(base.width) + " x " + std::to_string(base.height);
        return result;
    }
    for (int y = 0; y < base.height; ++y) {
        for (int x = 0; x < base.width; ++x) {
            // Skipped rectangles are in base pixels, with right and bottom excluded: left 10 and
            // right 12 skip columns 10 and 11.
            bool const skip = std::any_of(skipped.begin(), skipped.end(), [&](RECT const& r) {
                return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            });
            if (skip) {
                continue;
            }
            ++result.compared;
            // d runs through the block row by row: for base pixel (5, 2), d = 3 gives device pixel
            // (11, 5).
            for (int d = 0; d < 4; ++d) {
                int const dx = 2 * x + d % 2;
                int const dy = 2 * y + d / 2;
                if (doubled.at(dx, dy) != base.at(x, y)) {
                    result.difference = "device (" + std::to_string(dx) + ", " +
                                        std::to_string(dy) + ") differs from logical (" +
                                        std::to_string(x) + ", " + std::to_string(y) + ")";
                    return result;
                }
            }
        }
    }
    return result;
}

}  // namespace test
