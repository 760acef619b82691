/*
 * Keeps the shared table of scales, logical rectangles and expected device rectangles in static
 * storage, hands it out as a span, and turns a row into text for failure messages.
 */
#include "tests/platform/backend/device_rounding_cases.h"

#include <sstream>

namespace device_rounding {

std::span<Case const> cases() {
    // Static, so the returned span stays valid after the call. In the last row the rectangle lies
    // wholly past the 120 x 80 surface, so at scale 2 both corners clamp to 240, 160 and it is
    // empty.
    static constexpr Case kCases[] = {
        {1, {3, 4, 10, 12}, {3, 4, 10, 12}},       {1, {0, 0, 120, 80}, {0, 0, 120, 80}},
        {1.1, {10, 20, 50, 40}, {11, 22, 55, 44}}, {1.1, {45, 50, 90, 70}, {49, 55, 99, 77}},
        {1.25, {4, 4, 5, 5}, {5, 5, 7, 7}},        {1.25, {1, 2, 117, 79}, {1, 2, 147, 99}},
        {1.4, {45, 5, 85, 20}, {63, 7, 119, 28}},  {1.4, {90, 45, 120, 80}, {126, 63, 168, 112}},
        {1.5, {1, 1, 3, 3}, {1, 1, 5, 5}},         {1.5, {-3, -1, 130, 90}, {0, 0, 180, 120}},
        {2, {3, 4, 10, 12}, {6, 8, 20, 24}},       {2, {125, 85, 130, 90}, {240, 160, 240, 160}},
    };
    return kCases;
}

std::string describe(Case const& c) {
    std::ostringstream out;
    out << "scale " << c.scale << ", logical {" << c.logical.left << ", " << c.logical.top << ", "
        << c.logical.right << ", " << c.logical.bottom << "}";
    return out.str();
}

}  // namespace device_rounding
