/*
 * Adds rectangles to a StaleRegion one by one and compares the list it ends up with. The table
 * covers empty, repeated, contained, covering and separate rectangles, and the overflow of the
 * list into one bounding box; a last test covers clear.
 */
#include <gtest/gtest.h>

#include "platform/backend/wayland/stale_region.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::wayland::StaleRegion;

struct Case {
    char const* name;
    std::vector<RECT> added;
    std::vector<RECT> stale;
};

void PrintTo(Case const& c, std::ostream* out) {
    *out << c.name;
}

class StaleRegionCase : public testing::TestWithParam<Case> {};

TEST_P(StaleRegionCase, KeepsWhatABufferMissed) {
    StaleRegion region;
    for (RECT const& r : GetParam().added) {
        region.add(r);
    }
    // Copied into a vector so that one comparison checks the count, the edges and the order.
    std::vector<RECT> const stale(region.rects().begin(), region.rects().end());
    EXPECT_TRUE(stale == GetParam().stale) << stale.size() << " rectangles";
}

// Nine boxes of the board's first row: one more than the list keeps.
std::vector<RECT> nine_boxes() {
    std::vector<RECT> boxes;
    boxes.reserve(9);
    for (int i = 0; i < 9; ++i) {
        // The boxes touch side by side, 33 wide: the first starts at 10 and the last, i = 8, ends
        // at 43 + 264 = 307, which gives the bounds expected below.
        boxes.push_back({10 + 33 * i, 200, 43 + 33 * i, 232});
    }
    return boxes;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, StaleRegionCase,
    testing::Values(
        Case{"one", {{1, 2, 3, 4}}, {{1, 2, 3, 4}}},
        Case{"empty_ignored", {{5, 5, 5, 9}, {5, 5, 9, 5}, {9, 9, 5, 5}}, {}},
        Case{"repeat_kept_once", {{1, 1, 4, 4}, {1, 1, 4, 4}}, {{1, 1, 4, 4}}},
        Case{"inside_ignored", {{0, 0, 10, 10}, {2, 2, 5, 5}}, {{0, 0, 10, 10}}},
        Case{"around_replaces", {{2, 2, 5, 5}, {6, 6, 8, 8}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
        Case{"apart_both_kept", {{0, 0, 2, 2}, {8, 8, 9, 9}}, {{0, 0, 2, 2}, {8, 8, 9, 9}}},
        Case{"too_many_become_bounds", nine_boxes(), {{10, 200, 307, 232}}}),
    [](testing::TestParamInfo<Case> const& info) { return std::string(info.param.name); });

TEST(StaleRegion, ClearedBufferMissesNothing) {
    StaleRegion region;
    region.add({0, 0, 4, 4});
    region.clear();
    EXPECT_TRUE(region.rects().empty());
    // This lies inside the rectangle added before clear; had that one stayed, this would be
    // dropped and the right edge would read 4.
    region.add({1, 1, 2, 2});
    ASSERT_EQ(region.rects().size(), 1u);
    EXPECT_EQ(region.rects()[0].right, 2);
}

}  // namespace
