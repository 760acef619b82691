// Logical and device pixels: scales read from text and from a font resolution, and the rounding
// that keeps shared edges shared and presented areas covering what was drawn.
#include "platform/backend/device_scale.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceScale, ScalesFromTextAreNumbersFromOneToFour) {
    struct Case {
        char const* text;
        std::optional<double> scale;
    };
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

TEST(DeviceScale, DeviceCoordinatesMapBackToTheLogicalPixelHoldingThem) {
    struct Case {
        double scale;
        LONG device;
        LONG logical;
    };
    Case const cases[] = {{2, 41, 20},   {2, 40, 20}, {1.5, 2, 1},  {1.5, 3, 2},
                          {1.5, -1, -1}, {1, 7, 7},   {1.1, 11, 10}};
    for (Case const& c : cases) {
        EXPECT_EQ(platform::logical_coordinate(c.device, c.scale), c.logical)
            << c.scale << " " << c.device;
    }
    EXPECT_EQ(platform::logical_rect_outward({3, 3, 8, 9}, 1.5), (RECT{2, 2, 6, 6}));
}

TEST(DeviceScale, ALineIsAsWideAsTheWholeScale) {
    EXPECT_EQ(platform::device_line(1), 1);
    EXPECT_EQ(platform::device_line(1.25), 1);
    EXPECT_EQ(platform::device_line(1.5), 1);
    EXPECT_EQ(platform::device_line(2), 2);
    EXPECT_EQ(platform::device_line(3.75), 3);
}

TEST(DeviceScale, ABackingStoreKnowsItsLogicalSize) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 15);
    cairo_surface_set_device_scale(surface, 1.5, 1.5);
    EXPECT_EQ(platform::surface_scale(surface), 1.5);
    EXPECT_EQ(platform::logical_size(surface), (SIZE{5, 10}));
    cairo_surface_destroy(surface);
}

}  // namespace
