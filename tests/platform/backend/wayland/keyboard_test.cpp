/*
 * Feeds a Keyboard key codes, modifier masks and times, and checks the virtual key, modifiers and
 * text it gives back, which of several keymaps it reads, and when a held key repeats. Each test
 * makes its own Keyboard, so a half-typed dead key or a held key cannot leak into the next. A
 * keymap goes in first, compiled at once by set_keymap_names or handed over as text by
 * keep_keymap, and the presses follow. Times are arguments to press and repeats_due, so the repeat
 * tests need no sleeping.
 */
#include <gtest/gtest.h>

#include "platform/backend/wayland/keyboard.h"

#include <linux/input-event-codes.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/constants.h"
#include "tests/platform/backend/wayland/keymap_names.h"

namespace {

using platform::kAlt;
using platform::kControl;
using platform::kShift;
using platform::wayland::Keyboard;
using namespace std::chrono_literals;

// Modifier masks of the standard keymaps' first modifiers: Shift, Lock, Control, Mod1 (Alt).
constexpr std::uint32_t kShiftMask = 1;
// Each mask is one bit at the modifier's index: Control is third, so 1 << 2 is 4, and Mod1 is
// fourth, so 1 << 3 is 8.
constexpr std::uint32_t kControlMask = 4;
constexpr std::uint32_t kAltMask = 8;

// XKB keycodes are the evdev codes moved up by 8, so KEY_A, which is 30, becomes 38.
constexpr std::uint32_t xkb(int evdev_code) {
    return std::uint32_t(evdev_code) + 8;
}

// The code is an evdev one; the test adds the offset through xkb().
struct Press {
    int code;
    std::uint32_t mods;
};

struct Case {
    char const* name;
    char const* layout;
    char const* variant;
    std::vector<Press> presses;  // the last one is checked; the ones before only happen
    // 0 when the stroke has no virtual key, as for a dead key alone.
    UINT key;
    // In the platform's own flags, not keymap masks: a press with kShiftMask is expected to give
    // kShift.
    unsigned modifiers;
    char const* text;
};

// GoogleTest finds this by argument type and prints the name for a failing case instead of the raw
// bytes of the struct.
void PrintTo(Case const& c, std::ostream* out) {
    *out << c.name;
}

class KeyStrokes : public testing::TestWithParam<Case> {};

TEST_P(KeyStrokes, GiveTheVirtualKeyModifiersAndText) {
    Case const& c = GetParam();
    Keyboard keyboard("C.UTF-8");
    ASSERT_TRUE(wayland_test::set_keymap_names(keyboard, c.layout, c.variant));
    platform::wayland::KeyStroke stroke;
    auto t = Keyboard::Clock::time_point{};
    // Each turn overwrites the stroke, so only the last press is checked, while the earlier ones
    // leave their dead key behind in the keyboard. The mask is set again before each press because
    // the press is read under it.
    for (Press const& p : c.presses) {
        keyboard.set_modifiers(p.mods, 0, 0, 0);
        stroke = keyboard.press(xkb(p.code), t);
        keyboard.release(xkb(p.code));
        t += 100ms;
    }
    EXPECT_EQ(stroke.key, c.key);
    EXPECT_EQ(stroke.modifiers, c.modifiers);
    EXPECT_EQ(stroke.text, c.text);
}

// The virtual key follows the layout's letter but not its digit row: on "fr", KEY_Q gives 'A',
// while KEY_1 gives '1' though it types "&". In "dead_circumflex_e" the first press types nothing
// and the second returns the composed "ê" with the key 'E'.
INSTANTIATE_TEST_SUITE_P(
    Layouts, KeyStrokes,
    testing::Values(
        Case{"letter", "us", "", {{KEY_A, 0}}, 'A', 0, "a"},
        Case{"shifted_letter", "us", "", {{KEY_A, kShiftMask}}, 'A', kShift, "A"},
        Case{"control_types_nothing", "us", "", {{KEY_A, kControlMask}}, 'A', kControl, ""},
        Case{"alt_types_nothing", "us", "", {{KEY_F4, kAltMask}}, VK_F1 + 3, kAlt, ""},
        Case{"shift_tab", "us", "", {{KEY_TAB, kShiftMask}}, VK_TAB, kShift, ""},
        Case{"escape", "us", "", {{KEY_ESC, 0}}, VK_ESCAPE, 0, ""},
        Case{"space_is_typed", "us", "", {{KEY_SPACE, 0}}, VK_SPACE, 0, " "},
        Case{"azerty_digit_key", "fr", "", {{KEY_1, 0}}, '1', 0, "&"},
        Case{"azerty_shifted_digit", "fr", "", {{KEY_1, kShiftMask}}, '1', kShift, "1"},
        Case{"azerty_letter", "fr", "", {{KEY_Q, 0}}, 'A', 0, "a"},
        Case{"dead_key_alone", "us", "intl", {{KEY_APOSTROPHE, 0}}, 0, 0, ""},
        Case{"dead_acute_e", "us", "intl", {{KEY_APOSTROPHE, 0}, {KEY_E, 0}}, 'E', 0, "é"},
        Case{"dead_circumflex_e", "fr", "", {{KEY_LEFTBRACE, 0}, {KEY_E, 0}}, 'E', 0, "ê"},
        Case{"dead_diaeresis_shift_o",
             "fr",
             "",
             {{KEY_LEFTBRACE, kShiftMask}, {KEY_O, kShiftMask}},
             'O',
             kShift,
             "Ö"}),
    [](testing::TestParamInfo<Case> const& info) { return std::string(info.param.name); });

// The good keymap goes in first, so the "b" can only come from it after the second one has been
// refused.
TEST(Keyboard, KeymapThatDoesNotCompileKeepsTheOldOne) {
    Keyboard keyboard("C.UTF-8");
    ASSERT_TRUE(wayland_test::set_keymap_names(keyboard, "us", ""));
    EXPECT_FALSE(keyboard.set_keymap("xkb_keymap { this is not a keymap"));
    EXPECT_EQ(keyboard.press(xkb(KEY_B), {}).text, "b");
}

// A kept keymap is compiled when a key needs it: the key already reads it.
struct KeptCase {
    char const* name;
    char const* compiled;  // the layout given to set_keymap first, if any
    char const* kept;      // the layout kept after it, or null for text that does not compile
    bool prepared;         // prepare called before the key, as after a window's first frame
    char const* text;      // what KEY_Y then types
};

void PrintTo(KeptCase const& c, std::ostream* out) {
    *out << c.name;
}

class KeptKeymaps : public testing::TestWithParam<KeptCase> {};

// The Y key tells the keymaps apart: it types "z" under "de" and "y" under "us", so the text shows
// which one was read.
TEST_P(KeptKeymaps, AreReadByTheNextKey) {
    KeptCase const& c = GetParam();
    Keyboard keyboard("C.UTF-8");
    if (c.compiled != nullptr) {
        ASSERT_TRUE(wayland_test::set_keymap_names(keyboard, c.compiled, ""));
    }
    std::string const text =
        c.kept != nullptr ? wayland_test::keymap_text(c.kept, "") : "xkb_keymap { not a keymap";
    ASSERT_FALSE(text.empty());
    keyboard.keep_keymap(text);
    // This must hold on kept text alone, as in the first case, where no keymap was set before and
    // prepare has not run.
    EXPECT_TRUE(keyboard.has_keymap());
    if (c.prepared) {
        keyboard.prepare();
    }
    EXPECT_EQ(keyboard.press(xkb(KEY_Y), {}).text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, KeptKeymaps,
    testing::Values(KeptCase{"KeptBeforeAnyOther", nullptr, "de", false, "z"},
                    KeptCase{"KeptReplacesTheCompiledOne", "us", "de", false, "z"},
                    KeptCase{"KeptAndPrepared", "us", "de", true, "z"},
                    KeptCase{"KeptThatDoesNotCompileLeavesTheOldOne", "us", nullptr, false, "y"}),
    [](testing::TestParamInfo<KeptCase> const& info) { return std::string(info.param.name); });

// Were the kept "de" text still waiting, prepare would bring it into use and the key would type
// "z".
TEST(Keyboard, KeymapGivenAfterAKeptOneWins) {
    Keyboard keyboard("C.UTF-8");
    keyboard.keep_keymap(wayland_test::keymap_text("de", ""));
    ASSERT_TRUE(wayland_test::set_keymap_names(keyboard, "us", ""));
    keyboard.prepare();
    EXPECT_EQ(keyboard.press(xkb(KEY_Y), {}).text, "y");
}

TEST(Keyboard, DeadKeyComposesWhenPreparedBeforeTheFirstKey) {
    Keyboard keyboard("C.UTF-8");
    keyboard.keep_keymap(wayland_test::keymap_text("us", "intl"));
    keyboard.prepare();
    EXPECT_EQ(keyboard.press(xkb(KEY_APOSTROPHE), {}).text, "");
    EXPECT_EQ(keyboard.press(xkb(KEY_E), {}).text, "é");
}

TEST(Keyboard, HeldKeyRepeatsAtTheCompositorsRateAfterItsDelay) {
    Keyboard keyboard("C.UTF-8");
    ASSERT_TRUE(wayland_test::set_keymap_names(keyboard, "us", ""));
    keyboard.set_repeat(25, 600);  // every 40 ms after 600 ms
    auto const t0 = Keyboard::Clock::time_point{} + 1s;
    platform::wayland::KeyStroke const pressed = keyboard.press(xkb(KEY_X), t0);
    ASSERT_EQ(keyboard.next_repeat(), t0 + 600ms);
    // Asking for the repeats due also uses them up: the one at 600 ms is counted here once, so the
    // call at 700 ms finds just two more and next_repeat moves on to 720 ms.
    EXPECT_EQ(keyboard.repeats_due(t0 + 599ms), 0);
    EXPECT_EQ(keyboard.repeats_due(t0 + 600ms), 1);
    EXPECT_EQ(keyboard.next_repeat(), t0 + 640ms);
    EXPECT_EQ(keyboard.repeats_due(t0 + 700ms), 2);  // at 640 and 680 ms
    EXPECT_EQ(keyboard.next_repeat(), t0 + 720ms);
    EXPECT_EQ(keyboard.repeated().text, pressed.text);
    EXPECT_EQ(keyboard.repeated().key, UINT('X'));
    // Releasing the held key clears the schedule, so even ten seconds later nothing is owed.
    keyboard.release(xkb(KEY_X));
    EXPECT_FALSE(keyboard.next_repeat());
    EXPECT_EQ(keyboard.repeats_due(t0 + 10s), 0);
}

// The steps share one keyboard and build on each other: X stays held after the release of Y, which
// is what release_all then has to stop.
TEST(Keyboard, WhatDoesNotRepeat) {
    Keyboard keyboard("C.UTF-8");
    ASSERT_TRUE(wayland_test::set_keymap_names(keyboard, "us", ""));
    keyboard.set_repeat(25, 600);
    keyboard.press(xkb(KEY_LEFTSHIFT), {});
    EXPECT_FALSE(keyboard.next_repeat()) << "a modifier key";

    keyboard.press(xkb(KEY_X), {});
    keyboard.release(xkb(KEY_Y));
    EXPECT_TRUE(keyboard.next_repeat()) << "another key's release leaves the held one repeating";
    keyboard.release_all();
    EXPECT_FALSE(keyboard.next_repeat()) << "the keyboard left the window";

    // A rate of 0 means no repeat at all, whatever the delay, so it must never be turned into an
    // interval by division.
    keyboard.set_repeat(0, 600);
    keyboard.press(xkb(KEY_X), {});
    EXPECT_FALSE(keyboard.next_repeat()) << "a compositor that turns repeat off";
}

}  // namespace
