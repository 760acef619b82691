// Icons from icon groups: rasterising, drawing through the mask, scaled pixels, lifetime.
#include <string>

#include "platform/testing/inspection.h"
#include "tests/platform/gdi/canvas.h"

namespace {

using gdi_test::Canvas;
using gdi_test::GdiTest;
using gdi_test::kPaper;
using gdi_test::ScopedDc;

constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
// The same red as kRed in the order of the icon pixels: alpha FF, then red C8, which is 200, then
// green and blue. A COLORREF keeps red in its lowest byte, so the two cannot be compared directly.
constexpr std::uint32_t kRedArgb = 0xFFC80000;

// Left half transparent, right half palette colour `c`.
platform::IconImage half_image(int size, char c, COLORREF colour) {
    // For size 16 and '3' each row is eight dots followed by eight 3s.
    std::string const row =
        std::string(std::size_t(size / 2), '.') + std::string(std::size_t(size / 2), c);
    platform::IconImage image{size, size, {}, std::vector<std::string>(std::size_t(size), row)};
    // The character is a lower-case hex digit: '3' sets palette entry 3, and 'c' sets 'c' - 'a' +
    // 10 = 12.
    image.palette[std::size_t(c >= 'a' ? c - 'a' + 10 : c - '0')] = colour;
    return image;
}

platform::IconGroup two_images() {
    // The two sizes differ in colour, so the colour of a result tells which image it came from.
    return {0, {half_image(32, 'c', kRed), half_image(16, '3', kBlue)}};
}

TEST_F(GdiTest, RasterisingMapsPaletteIndicesAndDotsToTransparent) {
    // The rows cover both ranges of digits at their ends, 0 and 9 as well as a and f, with dots
    // between and after them.
    platform::IconImage image{4, 2, {}, {"0.9f", "a..."}};
    image.palette[0] = RGB(1, 2, 3);
    image.palette[9] = RGB(4, 5, 6);
    image.palette[10] = RGB(7, 8, 9);
    image.palette[15] = RGB(255, 255, 255);
    platform::IconPixels const pixels = platform::gdi::rasterise(image);
    EXPECT_EQ(pixels.width, 4);
    EXPECT_EQ(pixels.height, 2);
    // Row by row, each index becomes its colour with alpha FF, so RGB(1, 2, 3) is 0xFF010203, and
    // each dot becomes 0.
    EXPECT_EQ(pixels.argb, (std::vector<std::uint32_t>{0xFF010203, 0, 0xFF040506, 0xFFFFFFFF,
                                                       0xFF070809, 0, 0, 0}));
}

TEST_F(GdiTest, DrawIconDrawsTheBigImageThroughItsMask) {
    HICON icon = platform::gdi::create_icon(two_images());
    ASSERT_NE(icon, nullptr);
    Canvas canvas(40, 40);
    {
        ScopedDc dc(canvas);
        ASSERT_TRUE(DrawIcon(dc, 3, 4, icon));
    }
    // Drawn at (3, 4), the 32 pixel image spans columns 3 to 34 and rows 4 to 35. Its opaque half
    // starts at 3 + 16 = 19.
    EXPECT_EQ(canvas.count(kRed, {19, 4, 35, 36}), 16 * 32);
    EXPECT_EQ(canvas.count(kPaper, {3, 4, 19, 36}), 16 * 32)
        << "transparent pixels keep the background";
    EXPECT_EQ(canvas.box_not(kPaper), (RECT{19, 4, 35, 36}));
    EXPECT_TRUE(DestroyIcon(icon));
}

TEST_F(GdiTest, IconPixelsComeFromTheNearestImage) {
    HICON icon = platform::gdi::create_icon(two_images());
    struct Want {
        int size;
        COLORREF colour;
    };
    // Sizes 48 and 20 have no image of their own. 20 is 4 away from 16 but 12 away from 32, so it
    // comes from the blue image, and 48 comes from the red one.
    for (Want const want : {Want{16, kBlue}, Want{32, kRed}, Want{48, kRed}, Want{20, kBlue}}) {
        platform::IconPixels const pixels = platform::gdi::icon_pixels(icon, want.size);
        ASSERT_EQ(pixels.width, want.size);
        ASSERT_EQ(pixels.height, want.size);
        ASSERT_EQ(pixels.argb.size(), std::size_t(want.size * want.size));
        int const y = want.size / 2;
        // The second column from the right is well away from the seam in the middle, where scaling
        // may blend colour with transparency.
        std::uint32_t const opaque = pixels.argb[std::size_t(y * want.size + want.size - 2)];
        // Green is left out because it is zero in both colours.
        EXPECT_EQ(opaque, 0xFF000000 | (GetRValue(want.colour) << 16) | GetBValue(want.colour))
            << want.size;
        EXPECT_EQ(pixels.argb[std::size_t(y * want.size + 1)], 0u) << want.size;
    }
    DestroyIcon(icon);
}

TEST_F(GdiTest, AGroupWithOneImageScalesItForTheOtherSize) {
    HICON icon = platform::gdi::create_icon({0, {half_image(32, 'c', kRed)}});
    platform::IconPixels const small = platform::gdi::icon_pixels(icon, 16);
    ASSERT_EQ(small.width, 16);
    EXPECT_EQ(small.argb[8 * 16 + 14], kRedArgb);
    EXPECT_EQ(small.argb[8 * 16 + 1], 0u);
    DestroyIcon(icon);
    // A group without images gives no icon, so the caller gets null.
    EXPECT_EQ(platform::gdi::create_icon({}), nullptr);
}

TEST_F(GdiTest, ASmallImageAloneIsScaledUpToDrawTheBigOne) {
    HICON icon = platform::gdi::create_icon({0, {half_image(16, '3', kBlue)}});
    Canvas canvas(32, 32);
    {
        ScopedDc dc(canvas);
        DrawIcon(dc, 0, 0, icon);
    }
    // Doubling the 16 pixel image moves the seam from column 8 to column 16, so the points at 24
    // and 8 are in the middle of each half.
    EXPECT_EQ(canvas.at(24, 16), kBlue);
    EXPECT_EQ(canvas.at(8, 16), kPaper);
    auto const box = canvas.box_not(kPaper);
    ASSERT_TRUE(box);
    // The seam may be blended by the scaling, so its column may be off by one, while the right
    // edge must be exact.
    EXPECT_NEAR(box->left, 16, 1);
    EXPECT_EQ(box->right, 32);
    DestroyIcon(icon);
}

TEST_F(GdiTest, IconsAreCountedUntilDestroyedOnce) {
    HICON a = platform::gdi::create_icon(two_images());
    HICON b = platform::gdi::create_icon(two_images());
    EXPECT_EQ(platform::gdi::live_objects().icons, 2);
    EXPECT_TRUE(DestroyIcon(a));
    // The second call on the same handle has to be refused and must leave the other icon alone.
    EXPECT_FALSE(DestroyIcon(a));
    EXPECT_TRUE(platform::gdi::is_icon(b));
    EXPECT_TRUE(DestroyIcon(b));
}

}  // namespace
