/*
 * Checks how net_wm_icon() lays out a big and a small image in one array: width, height, then the
 * pixels as straight ARGB, with empty images left out altogether.
 */
#include "platform/backend/x11/icon_property.h"

#include <gtest/gtest.h>

namespace {

using platform::IconPixels;
using platform::x11::net_wm_icon;

TEST(IconProperty, HoldsEachImageAfterItsSize) {
    IconPixels const big{2, 1, {0xFF102030, 0xFF405060}};
    IconPixels const small{1, 1, {0xFFABCDEF}};
    std::vector<unsigned long> const expected{2, 1, 0xFF102030, 0xFF405060, 1, 1, 0xFFABCDEF};
    EXPECT_EQ(net_wm_icon(big, small), expected);
}

TEST(IconProperty, LeavesOutEmptyImages) {
    IconPixels const image{1, 1, {0xFF000000}};
    std::vector<unsigned long> const one{1, 1, 0xFF000000};
    EXPECT_EQ(net_wm_icon(image, {}), one);
    EXPECT_EQ(net_wm_icon({}, image), one);
    EXPECT_TRUE(net_wm_icon({}, {}).empty());
}

// Each colour is divided by its alpha and rounded to nearest: in 0x40201000 red is 0x20 * 255 /
// 0x40 = 127.5, which becomes 0x80. Alpha itself is kept, and zero alpha must not lead to a
// division.
TEST(IconProperty, UndoesPremultipliedAlpha) {
    struct Case {
        std::uint32_t premultiplied;
        unsigned long straight;
    };
    Case const cases[] = {
        {0xFFFF8000, 0xFFFF8000},  // opaque: unchanged
        {0x00000000, 0x00000000},  // transparent
        {0x80800000, 0x80FF0000},  // half-transparent pure red
        {0x80404040, 0x80808080},  // half-transparent grey
        {0x40201000, 0x40804000},
    };
    for (Case const& c : cases) {
        std::vector<unsigned long> const icon = net_wm_icon({1, 1, {c.premultiplied}}, {});
        // Width, height and one pixel; checked first because the pixel is read at index 2.
        ASSERT_EQ(icon.size(), 3u);
        EXPECT_EQ(icon[2], c.straight) << std::hex << c.premultiplied;
    }
}

}  // namespace
