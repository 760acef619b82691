// The .ico file of the Windows build: each image read back gives the pixels the icon tables draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/resources.h"
#include "resources/export/ico_file.h"
#include "resources/export/icon_raster.h"
#include "resources/resource.h"
#include "tests/resources/resource_reader.h"

namespace {

// The image as the icon rasteriser draws it, row by row (its ARGB is Cairo's, one word a pixel).
std::vector<std::uint32_t> rasterised(platform::IconImage const& image) {
    auto const surface = icon_export::rasterise(image);
    cairo_surface_flush(surface.get());
    auto const* data = cairo_image_surface_get_data(surface.get());
    int const stride = cairo_image_surface_get_stride(surface.get());
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < image.height; ++y) {
        auto const* row = reinterpret_cast<std::uint32_t const*>(data + std::ptrdiff_t(y) * stride);
        pixels.insert(pixels.end(), row, row + image.width);
    }
    return pixels;
}

void expect_ico_shows(platform::IconGroup const& group) {
    auto const images = resource_reader::decode_ico(windows_export::ico_file(group));
    ASSERT_EQ(images.size(), group.images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        auto const& source = group.images[i];
        SCOPED_TRACE(std::to_string(source.width) + " x " + std::to_string(source.height));
        EXPECT_EQ(images[i].entry.width, source.width);
        EXPECT_EQ(images[i].entry.height, source.height);
        EXPECT_EQ(images[i].entry.colours, 16);
        EXPECT_EQ(images[i].entry.bits_per_pixel, 4);
        auto const decoded = resource_reader::decode_icon_image(images[i].data);
        ASSERT_EQ(decoded.width, source.width);
        ASSERT_EQ(decoded.height, source.height);
        EXPECT_EQ(decoded.argb, rasterised(source));
    }
}

TEST(IcoFile, TheProgramsIconGivesTheTablesPixelsAtEachSize) {
    auto const* group = platform::Resources::instance().icon_group(IDR_MAINFRAME);
    ASSERT_NE(group, nullptr);
    expect_ico_shows(*group);
}

// Widths that do not fill whole bytes or words of a row, transparency at the row's ends, every
// palette index once, black at an index other than 0 (transparent pixels must take it).
TEST(IcoFile, RowsPaddedToWordsKeepTheirPixelsAndMask) {
    platform::IconImage odd{3, 2, {}, {".9f", "c.0"}};
    platform::IconImage wide{33, 1, {}, {".0123456789abcdef0123456789abcde."}};
    for (std::size_t i = 0; i < odd.palette.size(); ++i) {
        auto const level = BYTE(i * 16 + 8);
        odd.palette[i] = RGB(level, BYTE(255 - level), BYTE(i + 1));
    }
    odd.palette[5] = RGB(0, 0, 0);
    wide.palette = odd.palette;
    expect_ico_shows(platform::IconGroup{0, {odd, wide}});
}

}  // namespace
