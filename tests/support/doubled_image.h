// Whether a window drawn at scale 2 is its scale-1 image with every pixel doubled, outside some
// logical rectangles (text, which is rendered anew at the larger size, so it is no doubling).
#pragma once

#include <string>
#include <vector>

#include "platform/backend/headless/headless_display.h"

namespace test {

struct Doubling {
    std::string difference;  // the first pixel that is not its double, described; empty if none
    int compared = 0;        // logical pixels compared
};

Doubling compare_doubled(platform::HeadlessDisplay::Image const& base,
                         platform::HeadlessDisplay::Image const& doubled,
                         std::vector<RECT> const& skipped);

}  // namespace test
