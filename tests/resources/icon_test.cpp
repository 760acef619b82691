// The icon group: two 16-colour images with a transparency mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/resources.h"
#include "resources/resource.h"

namespace {

// Checks the registered main icon as data: its language, sizes, palette, and rows of characters in
// which '.' is clear and a hex digit is a palette index. SetUp stops a test unless the group
// exists and has exactly two images, so the tests can index or loop over them without checking
// again.
class MainIcon : public ::testing::Test {
protected:
    void SetUp() override {
        group_ = platform::Resources::instance().icon_group(IDR_MAINFRAME);
        ASSERT_NE(group_, nullptr);
        ASSERT_EQ(group_->images.size(), 2u);
    }

    platform::IconGroup const* group_ = nullptr;
};

// Opaque pixels of one image and the rectangle that bounds them.
struct Coverage {
    int opaque = 0;
    // The start values lie outside any image, so the first opaque pixel replaces all four. The
    // bounds are inclusive. With no opaque pixel they stay crossed, and the computed width and
    // height are negative.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

// Walks the rows as they are and not by the stated width and height, so a short row is not read
// past its end.
Coverage coverage(platform::IconImage const& image) {
    Coverage result;
    for (int y = 0; y < int(image.rows.size()); ++y) {
        auto const& row = image.rows[std::size_t(y)];
        for (int x = 0; x < int(row.size()); ++x) {
            if (row[std::size_t(x)] != '.') {
                ++result.opaque;
                result.left = std::min(result.left, x);
                result.right = std::max(result.right, x);
                result.top = std::min(result.top, y);
                result.bottom = std::max(result.bottom, y);
            }
        }
    }
    return result;
}

TEST_F(MainIcon, IsFrenchWithALargeThenASmallImage) {
    EXPECT_EQ(group_->language, 0x040C);
    EXPECT_EQ(group_->images[0].width, 32);
    EXPECT_EQ(group_->images[0].height, 32);
    EXPECT_EQ(group_->images[1].width, 16);
    EXPECT_EQ(group_->images[1].height, 16);
}

TEST_F(MainIcon, ImagesUseTheClassicSixteenColours) {
    // The order counts: a digit in a row is an index into this list, so '9' is bright red and 'f'
    // is white.
    std::array<COLORREF, 16> const classic = {
        RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
        RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
        RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
    };
    for (auto const& image : group_->images) {
        EXPECT_EQ(image.palette, classic) << image.width;
    }
}

TEST_F(MainIcon, RowsMatchTheSizeAndHoldOnlyPaletteIndexesOrTransparency) {
    for (auto const& image : group_->images) {
        SCOPED_TRACE(image.width);
        ASSERT_EQ(int(image.rows.size()), image.height);
        for (auto const& row : image.rows) {
            EXPECT_EQ(int(row.size()), image.width) << row;
            // Only lower-case digits are allowed; an 'A' would fail.
            EXPECT_EQ(row.find_first_not_of(".0123456789abcdef"), std::string::npos) << row;
        }
    }
}

TEST_F(MainIcon, MaskLeavesTheCornersClearAndCoversMostOfTheTile) {
    for (auto const& image : group_->images) {
        SCOPED_TRACE(image.width);
        ASSERT_EQ(int(image.rows.size()), image.height);
        int const last = image.width - 1;
        // The first and last rows hold all four corners; the size is checked before they are
        // indexed.
        for (auto const& row : {image.rows.front(), image.rows.back()}) {
            ASSERT_EQ(int(row.size()), image.width);
            EXPECT_EQ(row[0], '.');
            EXPECT_EQ(row[std::size_t(last)], '.');
        }
        auto const covered = coverage(image);
        int const area = image.width * image.height;
        // For the 32-pixel image, more than 256 and fewer than 768 of 1024 pixels must be opaque;
        // for the 16-pixel one, more than 64 and fewer than 192 of 256.
        EXPECT_GT(covered.opaque, area / 4);
        EXPECT_LT(covered.opaque, area * 3 / 4);
        // The bounds are inclusive, hence the + 1: at least 24 rows of 32, or 12 of 16.
        EXPECT_GE(covered.bottom - covered.top + 1, image.height * 3 / 4);
        EXPECT_GE(covered.right - covered.left + 1, image.width * 3 / 4);
    }
}

}  // namespace
