// Logical and device pixels: scales read from text and from a font resolution, and the rounding
// that keeps shared edges shared and presented areas covering what was drawn.
#include "platform/device_scale.h"

#include <gtest/gtest.h>

#include "tests/platform/backend/device_rounding_cases.h"

namespace {

TEST(DeviceScale, ScalesFromTextAreNumbersFromOneToFour) {
    struct Case {
        char const* text;
        std::optional<double> scale;
    };
    // Both ends of the range are accepted, and the whole text has to be the number: "2x" and " 2"
    // give nothing, although strtod would read 2 from either. "nan" is a number to strtod too, but
    // lies in no range.
    Case const cases[] = {{"1", 1.0},
                          {"2", 2.0},
                          {"1.25", 1.25},
                          {"1.5", 1.5},
                          {"4", 4.0},
                          {"0.5", std::nullopt},
                          {"4.5", std::nullopt},
                          {"", std::nullopt},
                          {"2x", std::nullopt},
                          {" 2", std::nullopt},
                          {"nan", std::nullopt},
                          {"-2", std::nullopt}};
    for (Case const& c : cases) {
        EXPECT_EQ(platform::parse_scale(c.text), c.scale) << '"' << c.text << '"';
    }
}

TEST(DeviceScale, AFontResolutionGivesTheNearestQuarterWithinOneToFour) {
    struct Case {
        double dpi;
        double scale;
    };
    // The scale is dpi / 96 brought to a quarter, then held within 1 to 4: 100 / 96 is 1.04 and
    // gives 1, 200 / 96 is 2.08 and gives 2, 72 / 96 is 0.75 and is raised to 1, 480 / 96 is 5 and
    // is lowered to 4.
    Case const cases[] = {{96, 1},  {100, 1}, {120, 1.25}, {144, 1.5},
                          {192, 2}, {200, 2}, {72, 1},     {480, 4}};
    for (Case const& c : cases) {
        EXPECT_EQ(platform::scale_for_dpi(c.dpi), c.scale) << c.dpi;
    }
}

TEST(DeviceScale, RoundingOnTheDeviceGrid) {
    struct Case {
        double scale;
        RECT logical;
        RECT nearest;  // device_rect
        RECT outward;  // device_rect_outward
        int length;    // device_length of logical.right
    };
    // Nearest rounding treats an edge alike on either side of a rectangle, so neighbours neither
    // overlap nor leave a gap: at 1.25 the edge 3 (3.75) becomes 4 both as a top and as a right.
    // Outward it becomes 3 as a top and 4 as a right. Halves go up: at 1.5 a left of 1 gives 2 to
    // nearest, but 1 outward.
    Case const cases[] = {
        {1, {3, 4, 10, 11}, {3, 4, 10, 11}, {3, 4, 10, 11}, 10},
        {2, {3, 4, 10, 11}, {6, 8, 20, 22}, {6, 8, 20, 22}, 20},
        {1.5, {1, 2, 5, 7}, {2, 3, 8, 11}, {1, 3, 8, 11}, 8},
        {1.25, {1, 3, 3, 5}, {1, 4, 4, 6}, {1, 3, 4, 7}, 4},
        {1.1, {0, 0, 10, 30}, {0, 0, 11, 33}, {0, 0, 11, 33}, 11},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(platform::device_rect(c.logical, c.scale), c.nearest) << c.scale;
        EXPECT_EQ(platform::device_rect_outward(c.logical, c.scale), c.outward) << c.scale;
        EXPECT_EQ(platform::device_length(c.logical.right, c.scale), c.length) << c.scale;
    }
}

// Every device pixel that a logical rectangle touches is presented: rounding outward, within
// the buffer (here 100 x 80).
TEST(DeviceScale, APresentedRectangleRoundsOutwardAndClips) {
    struct Case {
        char const* name;
        RECT logical;
        double scale;
        RECT physical;
    };
    // Clipping comes on top of the scaling: "clipped" scales to {-6, -2, 140, 100} and is cut to
    // the whole buffer. "outside" starts at 120, 100, past the buffer, so both corners clamp to
    // 100, 80 and the result is empty rather than inverted.
    Case const cases[] = {
        {"one", {3, 4, 10, 12}, 1.0, {3, 4, 10, 12}},
        {"two", {3, 4, 10, 12}, 2.0, {6, 8, 20, 24}},
        {"one_and_a_half", {1, 1, 3, 3}, 1.5, {1, 1, 5, 5}},
        {"one_and_a_quarter", {4, 4, 5, 5}, 1.25, {5, 5, 7, 7}},
        {"clipped", {-3, -1, 70, 50}, 2.0, {0, 0, 100, 80}},
        {"outside", {60, 50, 70, 60}, 2.0, {100, 80, 100, 80}},
    };
    for (Case const& c : cases) {
        RECT const r = platform::presented_rect(c.logical, c.scale, 100, 80);
        EXPECT_EQ(r.left, c.physical.left) << c.name;
        EXPECT_EQ(r.top, c.physical.top) << c.name;
        EXPECT_EQ(r.right, c.physical.right) << c.name;
        EXPECT_EQ(r.bottom, c.physical.bottom) << c.name;
    }
}

// The table that the X11 and Wayland backends are held to on a display.
TEST(DeviceScale, PresentedRectanglesAtTheDesktopsScales) {
    for (device_rounding::Case const& c : device_rounding::cases()) {
        // The clip limits are in device pixels, so the logical surface size is scaled first: at
        // 1.25, 120 x 80 becomes a buffer of 150 x 100.
        int const width = platform::device_length(device_rounding::kWidth, c.scale);
        int const height = platform::device_length(device_rounding::kHeight, c.scale);
        EXPECT_EQ(platform::presented_rect(c.logical, c.scale, width, height), c.device)
            << device_rounding::describe(c);
    }
}

TEST(DeviceScale, DeviceCoordinatesMapBackToTheLogicalPixelHoldingThem) {
    struct Case {
        double scale;
        LONG device;
        LONG logical;
    };
    // The quotient goes down to the pixel that holds the point, not to the nearest one: 41 / 2 is
    // 20.5 and gives 20. Below zero it still goes down, so -1 / 1.5 gives -1 where truncation
    // would give 0.
    Case const cases[] = {{2, 41, 20},   {2, 40, 20}, {1.5, 2, 1},  {1.5, 3, 2},
                          {1.5, -1, -1}, {1, 7, 7},   {1.1, 11, 10}};
    for (Case const& c : cases) {
        EXPECT_EQ(platform::logical_coordinate(c.device, c.scale), c.logical)
            << c.scale << " " << c.device;
    }
    // Dividing by 1.5 gives 2, 2, 5.33 and 6; the right edge goes up to 6, so that the logical
    // rectangle covers the whole device area.
    EXPECT_EQ(platform::logical_rect_outward({3, 3, 8, 9}, 1.5), (RECT{2, 2, 6, 6}));
}

// The fraction of the scale is dropped, not rounded: 1.5 still draws a line of 1 and 3.75 one of
// 3.
TEST(DeviceScale, ALineIsAsWideAsTheWholeScale) {
    EXPECT_EQ(platform::device_line(1), 1);
    EXPECT_EQ(platform::device_line(1.25), 1);
    EXPECT_EQ(platform::device_line(1.5), 1);
    EXPECT_EQ(platform::device_line(2), 2);
    EXPECT_EQ(platform::device_line(3.75), 3);
}

TEST(DeviceScale, ABackingStoreKnowsItsLogicalSize) {
    // The 8 x 15 are device pixels; cairo's device scale changes how they are addressed, not how
    // many there are. Divided by 1.5 they give 5.33 x 10, reported as 5 x 10.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 15);
    cairo_surface_set_device_scale(surface, 1.5, 1.5);
    EXPECT_EQ(platform::surface_scale(surface), 1.5);
    EXPECT_EQ(platform::logical_size(surface), (SIZE{5, 10}));
    cairo_surface_destroy(surface);
}

}  // namespace
