// Delta debugging of failing lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "tests/robustness/reducer.h"

namespace robustness {
namespace {

using List = std::vector<int>;

// Each value equals its index in the starting list, so the expected lists below also tell which
// positions survived.
List Iota(int n) {
    List list(static_cast<std::size_t>(n));
    std::iota(list.begin(), list.end(), 0);
    return list;
}

bool Has(List const& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

TEST(ReducerTest, KeepsOnlyWhatTheFailureNeeds) {
    struct Case {
        char const* name;
        int size;
        std::function<bool(List const&)> fails;
        List expected;
    };
    // The expected lists depend on Reduce trying the front chunk first. "any three" goes from 64
    // to 32, 16, 8 and 4 elements by losing its front half, then drops 60 alone, which leaves 61,
    // 62, 63. "nothing at all" shrinks to one element and is emptied by the separate last try with
    // an empty list.
    Case const cases[] = {
        {"one element", 1000, [](List const& l) { return Has(l, 617); }, {617}},
        {"two far apart", 1000, [](List const& l) { return Has(l, 3) && Has(l, 998); }, {3, 998}},
        {"an ordered pair",
         300,
         [](List const& l) {
             // The search for 41 starts where 40 was found, so the order counts as well as the
             // presence.
             auto const a = std::find(l.begin(), l.end(), 40);
             return a != l.end() && std::find(a, l.end(), 41) != l.end();
         },
         {40, 41}},
        {"any three", 64, [](List const& l) { return l.size() >= 3; }, {61, 62, 63}},
        {"nothing at all", 50, [](List const&) { return true; }, {}},
    };
    for (Case const& c : cases) {
        Reduction<int> const r = Reduce<int>(Iota(c.size), c.fails, std::chrono::minutes(1));
        EXPECT_EQ(r.items, c.expected) << c.name;
        EXPECT_TRUE(r.complete) << c.name;
        EXPECT_TRUE(c.fails(r.items)) << c.name;
        EXPECT_GT(r.runs, 0) << c.name;
    }
}

TEST(ReducerTest, StopsWhenTheBudgetIsSpentWithAListThatStillFails) {
    auto const fails = [](List const& l) { return Has(l, 5); };
    // The deadline passes at once, so Reduce returns from inside its loop before it sets complete.
    // What it returns is the starting list or a shorter one that fails accepted.
    Reduction<int> const r = Reduce<int>(Iota(100), fails, std::chrono::seconds(0));
    EXPECT_FALSE(r.complete);
    EXPECT_TRUE(fails(r.items));
}

}  // namespace
}  // namespace robustness
