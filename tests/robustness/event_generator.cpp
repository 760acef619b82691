/*
 * Turns a seed into a list of input events. RandomEvents picks either a simple event or a hold,
 * and weighted tables choose the maker that fills in the details. All randomness comes from the
 * one Rng passed down by reference, so the order of the draws is part of what a seed means:
 * adding, removing or moving a draw changes the sessions of existing seeds.
 */
#include "tests/robustness/event_generator.h"

#include <cassert>
#include <functional>
#include <numeric>

#include "engine/board.h"
#include "platform/constants.h"
#include "resources/resource.h"

namespace robustness {

std::uint64_t Rng::Below(std::uint64_t n) {
    assert(n > 0);
    // Rejection of the top partial range keeps every value equally likely.
    std::uint64_t const limit = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t value = 0;
    // The limit is a multiple of n. For n = 10, UINT64_MAX ends in 5, so the limit ends in 0 and
    // the six values from there up are drawn again.
    do {
        value = engine_();
    } while (value >= limit);
    return value % n;
}

int Rng::Between(int low, int high) {
    assert(low <= high);
    // The + 1 makes `high` reachable: -40..419 becomes Below(460), whose 0..459 is then shifted by
    // -40.
    return low + static_cast<int>(Below(static_cast<std::uint64_t>(high - low) + 1));
}

bool Rng::Percent(int percent) {
    // 0 is never true and 100 always is; either still uses up a draw.
    return Between(1, 100) <= percent;
}

// Walks the weights, taking each from the draw until it fits. With {70, 20, 10} a draw of 85
// passes 70, leaving 15, which is below 20: index 1. A weight of 0 is never chosen, and the total
// must be positive.
std::size_t Rng::Weighted(std::span<int const> weights) {
    int const total = std::accumulate(weights.begin(), weights.end(), 0);
    int draw = Between(0, total - 1);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (draw < weights[i]) {
            return i;
        }
        draw -= weights[i];
    }
    assert(false && "weights must be positive");
    return 0;
}

namespace {

using Make = std::function<Event(Rng&)>;

// The maker runs only once its entry is picked, so the entries passed over use no draws.
struct Choice {
    int weight;
    Make make;
};

Event Pick(Rng& rng, std::span<Choice const> choices) {
    std::vector<int> weights;
    for (Choice const& c : choices) {
        weights.push_back(c.weight);
    }
    return choices[rng.Weighted(weights)].make(rng);
}

// Like Pick, but for ready values: the list's order matters as well as its weights, since the
// index comes from walking it.
template <class T>
T PickValue(Rng& rng, std::initializer_list<std::pair<int, T>> values) {
    std::vector<int> weights;
    for (auto const& [weight, value] : values) {
        weights.push_back(weight);
    }
    return (values.begin() + rng.Weighted(weights))->second;
}

Target AnyTarget(Rng& rng) {
    return PickValue<Target>(rng,
                             {{70, Target::active}, {20, Target::board}, {10, Target::newest}});
}

MouseButton AnyButton(Rng& rng) {
    return PickValue<MouseButton>(
        rng, {{60, MouseButton::left}, {35, MouseButton::right}, {5, MouseButton::middle}});
}

// One in twenty is é and one in twenty €, as two and three UTF-8 bytes; the rest is printable
// ASCII, blank included.
std::string AnyCharacter(Rng& rng) {
    int const kind = rng.Between(1, 100);
    if (kind <= 5) {
        return "\303\251";  // é
    }
    if (kind <= 10) {
        return "\342\202\254";  // €
    }
    return std::string(1, static_cast<char>(rng.Between(0x20, 0x7E)));
}

Event AnyText(Rng& rng) {
    std::string text;
    // The length is drawn once, before the characters.
    for (int n = rng.Between(1, 4); n > 0; --n) {
        text += AnyCharacter(rng);
    }
    return Type{text};
}

Event BoxClick(Rng& rng, MouseButton button) {
    // Braces evaluate their items from left to right, so square, x and y are drawn in a fixed
    // order. Function arguments have no such order, and a seed could then differ between
    // compilers.
    return ClickControl{SquareBoxId(rng.Between(0, kSquareCount - 1)), rng.Between(0, 999),
                        rng.Between(0, 999), button};
}

// The id is captured by value because the maker outlives this call; the position is drawn anew at
// each click.
Make ControlClick(int id) {
    return [id](Rng& rng) {
        return Event(ClickControl{id, rng.Between(0, 999), rng.Between(0, 999)});
    };
}

Make KeyPress(UINT key, unsigned modifiers = 0) {
    return [key, modifiers](Rng&) { return Event(Key{key, modifiers}); };
}

Event AnyCaretKey(Rng& rng) {
    return Key{PickValue<UINT>(rng, {{1, VK_LEFT}, {1, VK_RIGHT}, {1, VK_HOME}, {1, VK_END}})};
}

Event AnySystemMenu(Rng& rng) {
    SystemMenu menu;
    menu.by_right_click = rng.Percent(30);
    menu.choice = PickValue<MenuChoice>(rng, {{30, MenuChoice::escape},
                                              {25, MenuChoice::about_letter},
                                              {5, MenuChoice::close_letter},
                                              {25, MenuChoice::down_enter},
                                              {10, MenuChoice::up_enter},
                                              {5, MenuChoice::click_outside}});
    // Only the two arrow choices draw a count; the others leave it at its default and use no draw.
    if (menu.choice == MenuChoice::down_enter) {
        menu.count = rng.Between(0, 3);
    } else if (menu.choice == MenuChoice::up_enter) {
        menu.count = rng.Between(1, 3);
    }
    return menu;
}

// Everything but a hold; the weights are per thousand events. START and the live display are
// kept rare enough for a run to stay fast: a live search from square 50 repaints 245,029 boxes.
std::vector<Choice> const& SimpleChoices() {
    // Weighted divides by the real sum of the weights, here 780, so the left box click's 170 is
    // about 22 percent. A new entry lowers the share of all the others.
    static std::vector<Choice> const choices = {
        {170, [](Rng& rng) { return BoxClick(rng, MouseButton::left); }},
        {15, [](Rng& rng) { return BoxClick(rng, MouseButton::right); }},
        {18, ControlClick(IDC_START)},
        {25, ControlClick(IDC_RESET)},
        {12, ControlClick(IDC_PROGRESS)},
        {35, ControlClick(IDC_LIVE_DISPLAY)},
        {50,
         [](Rng& rng) {
             return Event(ClickAt{AnyTarget(rng), rng.Between(-40, 419), rng.Between(-40, 379),
                                  AnyButton(rng)});
         }},
        {120, AnyText},
        {50, KeyPress(VK_TAB)},
        {30, KeyPress(VK_TAB, platform::kShift)},
        {15, KeyPress(VK_RETURN)},
        {8, KeyPress(VK_ESCAPE)},
        {15, KeyPress(VK_F1)},
        {6, KeyPress(VK_F4, platform::kAlt)},
        {30, AnyCaretKey},
        {5, KeyPress(VK_UP)},
        {5, KeyPress(VK_DOWN)},
        {40, [](Rng&) { return Event(Space{}); }},
        {40, AnySystemMenu},
        {10, KeyPress(VK_SPACE, platform::kAlt)},
        {10, [](Rng&) { return Event(FocusOut{}); }},
        {30,
         [](Rng& rng) {
             return Event(
                 FocusIn{PickValue<Target>(rng, {{60, Target::board}, {40, Target::newest}})});
         }},
        {10, [](Rng&) { return Event(Minimise{}); }},
        {25, [](Rng&) { return Event(Restore{}); }},
        {6,
         [](Rng& rng) {
             return Event(Close{PickValue<Target>(
                 rng, {{60, Target::active}, {25, Target::board}, {15, Target::newest}})});
         }},
    };
    return choices;
}

Event AnySimple(Rng& rng) {
    return Pick(rng, SimpleChoices());
}

// Starts a search or a replay and gives 1..3 events while it holds the thread.
Event AnyHold(Rng& rng) {
    static std::vector<Choice> const starters = {
        {45, ControlClick(IDC_START)},
        {35, ControlClick(IDC_PROGRESS)},
        {10, [](Rng&) { return Event(Space{}); }},
        {10, KeyPress(VK_RETURN)},
    };
    During hold;
    bool const on_sleep = rng.Percent(60);
    hold.trigger = on_sleep ? Trigger::sleep : Trigger::present;
    // The range depends on the trigger: a pause is picked from 1..64, a repaint from 1..300.
    hold.count = on_sleep ? rng.Between(1, 64) : rng.Between(1, 300);
    hold.now.push_back(Pick(rng, starters));
    for (int n = rng.Between(1, 3); n > 0; --n) {
        // Drawn from the simple events, so a hold never contains another hold.
        hold.later.push_back(AnySimple(rng));
    }
    return hold;
}

}  // namespace

// Events are drawn strictly one after another, so with the same seed a shorter session is the
// beginning of a longer one.
std::vector<Event> RandomEvents(std::uint64_t seed, std::size_t count) {
    Rng rng(seed);
    std::vector<Event> events;
    events.reserve(count);
    while (events.size() < count) {
        // About 3 events in 100 are holds. A hold counts as one event, whatever it carries inside.
        events.push_back(rng.Percent(3) ? AnyHold(rng) : AnySimple(rng));
    }
    return events;
}

}  // namespace robustness
