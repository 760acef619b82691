// The seeded generator and the source form of events.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

#include "platform/constants.h"
#include "resources/resource.h"
#include "tests/robustness/event_generator.h"

namespace robustness {
namespace {

// The seed is fixed, so the outcome never varies between runs. The widest range, -40 to 419, has
// 460 values; 20000 draws give each about 43 chances to appear, enough to expect both ends.
// Range{5, 5} covers the case where low equals high and one value is left.
TEST(RngTest, DrawsStayInRangeAndReachBothEnds) {
    struct Range {
        int low;
        int high;
    };
    for (Range const r : {Range{0, 1}, Range{-40, 419}, Range{1, 64}, Range{5, 5}}) {
        Rng rng(11);
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            int const v = rng.Between(r.low, r.high);
            ASSERT_GE(v, r.low);
            ASSERT_LE(v, r.high);
            seen.insert(v);
        }
        // A std::set is ordered, so its first and last elements are the smallest and largest
        // draws.
        EXPECT_EQ(*seen.begin(), r.low);
        EXPECT_EQ(*seen.rbegin(), r.high);
    }
}

TEST(RngTest, WeightedDrawsFollowTheWeights) {
    Rng rng(5);
    // The weights add up to 4, so 40000 draws should give about 10000, 0 and 30000. The zero sits
    // in the middle to show that an entry without weight is passed over and does not shift the one
    // after it.
    int const weights[] = {1, 0, 3};
    int counts[3] = {};
    for (int i = 0; i < 40000; ++i) {
        ++counts[rng.Weighted(weights)];
    }
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(double(counts[2]) / counts[0], 3.0, 0.2);
}

TEST(RngTest, TheSameSeedGivesTheSameDraws) {
    // The first draws of mt19937_64 with the default seed are fixed by the standard, so the
    // sessions named by a seed are the same with every library.
    Rng a(5489);
    Rng b(5489);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(a.Below(1000003), b.Below(1000003));
    }
    std::uint64_t const largest = std::numeric_limits<std::uint64_t>::max();
    // The expected draw is below the largest 64-bit value, so the remainder leaves it as it is and
    // the raw output of the engine is compared.
    EXPECT_EQ(Rng(5489).Below(largest), 14514284786278117030uLL % largest);
}

TEST(RandomEventsTest, ASeedNamesOneSessionAndOthersDiffer) {
    EXPECT_EQ(Source(RandomEvents(3, 500)), Source(RandomEvents(3, 500)));
    // Event has no equality operator, so sessions are compared by their printed source.
    EXPECT_NE(Source(RandomEvents(3, 500)), Source(RandomEvents(4, 500)));
    EXPECT_EQ(RandomEvents(3, 500).size(), 500u);
}

TEST(RandomEventsTest, EveryKindOfEventComes) {
    std::set<std::size_t> kinds;
    std::set<MenuChoice> choices;
    bool held_on_sleep = false;
    bool held_on_present = false;
    bool typed_accents = false;
    for (Event const& event : RandomEvents(9, 10000)) {
        // The index of the variant stands for the kind of action. Only top-level events are
        // counted here, not those nested in a During.
        kinds.insert(event.action.index());
        if (auto const* menu = std::get_if<SystemMenu>(&event.action)) {
            choices.insert(menu->choice);
        }
        if (auto const* hold = std::get_if<During>(&event.action)) {
            (hold->trigger == Trigger::sleep ? held_on_sleep : held_on_present) = true;
        }
        if (auto const* type = std::get_if<Type>(&event.action)) {
            // These two bytes are the UTF-8 form of an accented e, so the text has to hold the
            // whole character, not one stray byte.
            typed_accents |= type->text.find("\303\251") != std::string::npos;
        }
    }
    // An alternative added to Action but never generated makes this fail.
    EXPECT_EQ(kinds.size(), std::variant_size_v<Action>);
    // This is the number of enumerators in MenuChoice and has to follow any change to that enum.
    EXPECT_EQ(choices.size(), 6u);
    EXPECT_TRUE(held_on_sleep);
    EXPECT_TRUE(held_on_present);
    EXPECT_TRUE(typed_accents);
}

TEST(EventSourceTest, EventsPrintAsTheExpressionsThatMakeThem) {
    struct Case {
        Event event;
        char const* source;
    };
    Case const cases[] = {
        {ClickControl{IDC_START, 500, 250}, "ClickControl{IDC_START, 500, 250}"},
        {ClickControl{SquareBoxId(19), 0, 999, MouseButton::right},
         "ClickControl{SquareBoxId(19), 0, 999, MouseButton::right}"},
        {ClickAt{Target::newest, -40, 7}, "ClickAt{Target::newest, -40, 7}"},
        // Octal escapes cannot run into a following digit or letter as hexadecimal ones would.
        {Type{"\303\251a\"\\\342\202\2544"}, R"(Type{"\303\251a\"\\\342\202\2544"})"},
        {Key{VK_TAB, platform::kShift}, "Key{VK_TAB, platform::kShift}"},
        {Key{VK_F4, platform::kAlt}, "Key{VK_F4, platform::kAlt}"},
        {Key{'A'}, "Key{'A'}"},
        {Space{}, "Space{}"},
        {SystemMenu{true, MenuChoice::down_enter, 2},
         "SystemMenu{true, MenuChoice::down_enter, 2}"},
        {FocusIn{Target::board}, "FocusIn{Target::board}"},
        {Close{Target::active}, "Close{Target::active}"},
        {During{Trigger::present, 3, {ClickControl{IDC_PROGRESS, 1, 2}}, {FocusOut{}, Minimise{}}},
         "During{Trigger::present, 3, {ClickControl{IDC_PROGRESS, 1, 2}}, {FocusOut{}, "
         "Minimise{}}}"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Source(c.event), c.source);
    }
    // A list puts each event on its own line with a comma after the last one too, which a C++
    // initializer list accepts.
    EXPECT_EQ(Source(std::vector<Event>{Restore{}, Space{}}), "{\n    Restore{},\n    Space{},\n}");
}

}  // namespace
}  // namespace robustness
