// One table of logical rectangles presented on a surface of kWidth x kHeight logical pixels at
// the scales desktops use, with the device pixels that every backend presents of each: rounded
// outward, products that land a hair beside a whole number taken as that number (50 x 1.1 is
// 55, not 56; 45 x 1.4 is 63, not 62), and clipped to the buffer. The unit test runs it through
// the rule; the X11 and Wayland tests through their backends on a real display.
#pragma once

#include <span>
#include <string>

#include "platform/types.h"

namespace device_rounding {

inline constexpr int kWidth = 120;
inline constexpr int kHeight = 80;

struct Case {
    double scale;
    RECT logical;
    RECT device;  // empty: nothing is presented
};

std::span<Case const> cases();
// "scale 1.1, logical {10, 20, 50, 40}", for a failure's message.
std::string describe(Case const& c);

}  // namespace device_rounding
