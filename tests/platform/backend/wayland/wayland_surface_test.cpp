/*
 * Checks how device_rect scales a logical rectangle to the pixels of a 100 x 80 buffer: left and
 * top round down, right and bottom round up, and the result is clipped to the buffer.
 */
#include <gtest/gtest.h>

#include "platform/backend/wayland/wayland_surface.h"

#include <ostream>
#include <string>

namespace {

struct Case {
    char const* name;
    RECT logical;
    double scale;
    RECT physical;  // in a buffer of 100 x 80
};

void PrintTo(Case const& c, std::ostream* out) {
    *out << c.name;
}

class DeviceRect : public testing::TestWithParam<Case> {};

// Every physical pixel that a logical rectangle touches is presented: rounding outward.
TEST_P(DeviceRect, RoundsOutwardAndClips) {
    Case const& c = GetParam();
    RECT const r = platform::wayland::device_rect(c.logical, c.scale, 100, 80);
    EXPECT_EQ(r.left, c.physical.left);
    EXPECT_EQ(r.top, c.physical.top);
    EXPECT_EQ(r.right, c.physical.right);
    EXPECT_EQ(r.bottom, c.physical.bottom);
}

// At 1.25 the edges 4 and 5 become 5 and 6.25, so the rectangle ends at 7. In "outside", 120 and
// 100 are clipped to 100 and 80, which leaves an empty rectangle in the corner.
INSTANTIATE_TEST_SUITE_P(
    Scales, DeviceRect,
    testing::Values(Case{"one", {3, 4, 10, 12}, 1.0, {3, 4, 10, 12}},
                    Case{"two", {3, 4, 10, 12}, 2.0, {6, 8, 20, 24}},
                    Case{"one_and_a_half", {1, 1, 3, 3}, 1.5, {1, 1, 5, 5}},
                    Case{"one_and_a_quarter", {4, 4, 5, 5}, 1.25, {5, 5, 7, 7}},
                    Case{"clipped", {-3, -1, 70, 50}, 2.0, {0, 0, 100, 80}},
                    Case{"outside", {60, 50, 70, 60}, 2.0, {100, 80, 100, 80}}),
    [](testing::TestParamInfo<Case> const& info) { return std::string(info.param.name); });

}  // namespace
