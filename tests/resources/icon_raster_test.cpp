// Rasterising icon images for the desktop's PNG files.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/resources.h"
#include "resources/export/icon_raster.h"
#include "resources/resource.h"

namespace {

// Turns icons written as rows of characters into cairo surfaces, enlarges them and reads single
// pixels back as 32-bit ARGB values. Tiny two-by-two images make each expected pixel easy to work
// out by hand, and the last test puts the program's registered icon through the same two steps.
std::uint32_t pixel(cairo_surface_t* surface, int x, int y) {
    // Cairo asks for a flush before the pixel memory is read directly.
    cairo_surface_flush(surface);
    auto const* data = cairo_image_surface_get_data(surface);
    int const stride = cairo_image_surface_get_stride(surface);
    // The stride counts bytes and may be more than four times the width, so the row offset is
    // applied before the cast and x after it.
    return reinterpret_cast<std::uint32_t const*>(data + std::ptrdiff_t(y) * stride)[x];
}

platform::IconImage two_by_two(std::string top, std::string bottom) {
    platform::IconImage image{2, 2, {}, {std::move(top), std::move(bottom)}};
    // Only the entries used by the digits 0, 9, a, c and f are set; the others stay zero, which is
    // black.
    image.palette[0] = RGB(0, 0, 0);
    image.palette[9] = RGB(255, 0, 0);
    image.palette[10] = RGB(0, 255, 0);
    image.palette[12] = RGB(0, 0, 255);
    image.palette[15] = RGB(255, 255, 255);
    return image;
}

TEST(IconRaster, EachCharacterBecomesItsPaletteColourOrClear) {
    auto const surface = icon_export::rasterise(two_by_two("9a", ".c"));
    ASSERT_EQ(cairo_image_surface_get_width(surface.get()), 2);
    ASSERT_EQ(cairo_image_surface_get_height(surface.get()), 2);
    struct Case {
        int x, y;
        std::uint32_t argb;
    };
    // COLORREF keeps red in its low byte and the surface keeps blue there, so RGB(255, 0, 0) must
    // come out as 0xFFFF0000. A '.' gives 0, clear in alpha as well.
    for (auto const& c : {Case{0, 0, 0xFFFF0000u}, Case{1, 0, 0xFF00FF00u}, Case{0, 1, 0u},
                          Case{1, 1, 0xFF0000FFu}}) {
        EXPECT_EQ(pixel(surface.get(), c.x, c.y), c.argb) << c.x << "," << c.y;
    }
}

TEST(IconRaster, EnlargingKeepsWholePixelsAndBlendsOnlyAcrossTheirBorders) {
    // Black on the left, white on the right: at 3 x 3 the middle column straddles the border.
    auto const source = icon_export::rasterise(two_by_two("0f", "0f"));
    auto const large = icon_export::enlarge(source.get(), 3);
    ASSERT_EQ(cairo_image_surface_get_width(large.get()), 3);
    ASSERT_EQ(cairo_image_surface_get_height(large.get()), 3);
    for (int y = 0; y < 3; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(pixel(large.get(), 0, y), 0xFF000000u);
        EXPECT_EQ(pixel(large.get(), 2, y), 0xFFFFFFFFu);
        // Each source pixel becomes 1.5 wide, so this column is half black and half white: 127.5,
        // which may round either way.
        std::uint32_t const middle = pixel(large.get(), 1, y);
        EXPECT_EQ(middle >> 24, 0xFFu);
        EXPECT_NEAR(double(middle & 0xFF), 128.0, 1.0);
    }
}

TEST(IconRaster, LargeKnightEnlargedToFortyEightKeepsItsClearCorners) {
    auto const* group = platform::Resources::instance().icon_group(IDR_MAINFRAME);
    ASSERT_NE(group, nullptr);
    ASSERT_FALSE(group->images.empty());
    auto const source = icon_export::rasterise(group->images[0]);
    auto const large = icon_export::enlarge(source.get(), 48);
    ASSERT_EQ(cairo_image_surface_get_width(large.get()), 48);
    for (auto const& [x, y] :
         {std::pair{0, 0}, std::pair{47, 0}, std::pair{0, 47}, std::pair{47, 47}}) {
        // Alpha alone is checked. From 32 to 48 pixels the factor is again 1.5, so each corner
        // pixel lies wholly within one source corner.
        EXPECT_EQ(pixel(large.get(), x, y) >> 24, 0u) << x << "," << y;
    }
}

}  // namespace
