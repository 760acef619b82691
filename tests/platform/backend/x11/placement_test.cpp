// Where new windows go: centred on their owner or the screen, and always on the screen.
#include <gtest/gtest.h>

#include "platform/backend/x11/placement.h"

namespace x11_test {
namespace {

// One row of the table: a window size, its owner's rectangle and the screen's size give the
// expected top left corner. An all-zero owner stands for no owner, which centres the window on the
// screen.
struct PlacementCase {
    char const* name;
    SIZE size;
    RECT owner;
    SIZE screen;
    POINT expected;
};

constexpr SIZE kScreen{1024, 768};
constexpr SIZE kSmall{320, 240};
constexpr SIZE kBoard{360, 336};
constexpr SIZE kAbout{250, 100};

// For the owner near the right edge, its centre is x = (900 + 1260) / 2 = 1080, so the window
// would start at 1080 - 125 = 955; the last position that fits is 1024 - 250 = 774. A window
// larger than the screen starts at 0.
PlacementCase const kCases[] = {
    {"centred_on_the_screen", kBoard, {}, kScreen, {332, 216}},
    {"centred_on_its_owner", kAbout, {100, 50, 460, 386}, kScreen, {155, 168}},
    {"owner_near_the_right_edge", kAbout, {900, 50, 1260, 386}, kScreen, {774, 168}},
    {"owner_above_the_top_left", kAbout, {-300, -200, 60, 136}, kScreen, {0, 0}},
    {"larger_than_a_small_screen", kBoard, {}, kSmall, {0, 0}},
    {"on_an_owner_larger_than_a_small_screen", kAbout, {0, 0, 360, 336}, kSmall, {55, 118}},
    {"pulled_back_onto_a_small_screen", kAbout, {100, 100, 460, 436}, kSmall, {70, 140}},
    {"exactly_the_screen", kSmall, {}, kSmall, {0, 0}},
};

// GoogleTest finds this by argument lookup and prints the name instead of the struct's bytes.
void PrintTo(PlacementCase const& c, std::ostream* out) {
    *out << c.name;
}

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, CentresThenKeepsOnScreen) {
    PlacementCase const& c = GetParam();
    POINT const at = platform::x11::place_window(c.size, c.owner, c.screen);
    EXPECT_EQ(at.x, c.expected.x);
    EXPECT_EQ(at.y, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest, ::testing::ValuesIn(kCases),
                         [](auto const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace x11_test
