// What the environment asks of the display: SAUTELON_BACKEND and SAUTELON_SCALE, unset, empty,
// valid and refused.
#include "app/program_options.h"

#include <gtest/gtest.h>

namespace {

using platform::DisplayKind;

// The settings are passed in as arguments, so the cases need not change the process's environment;
// a null pointer stands for an unset variable.
TEST(DisplayOptions, TheEnvironmentChoosesTheDisplayAndTheScale) {
    struct Case {
        char const* backend;
        char const* scale;
        DisplayKind kind;
        std::optional<double> parsed;
    };
    // Unset and empty give the same result, any display and no scale, without an error. The value
    // 4 is included as the accepted upper end of the range.
    Case const cases[] = {
        {nullptr, nullptr, DisplayKind::any, std::nullopt},
        {"", "", DisplayKind::any, std::nullopt},
        {"wayland", nullptr, DisplayKind::wayland, std::nullopt},
        {"x11", "2", DisplayKind::x11, 2.0},
        {nullptr, "1.25", DisplayKind::any, 1.25},
        {nullptr, "4", DisplayKind::any, 4.0},
    };
    for (Case const& c : cases) {
        DisplayOptions const options = parse_display_options("sautelon", c.backend, c.scale);
        // The "-" stands in for null, which must not be streamed as a C string.
        EXPECT_EQ(options.error, "")
            << (c.backend ? c.backend : "-") << " " << (c.scale ? c.scale : "-");
        EXPECT_EQ(options.kind, c.kind) << (c.backend ? c.backend : "-");
        // Exact comparison works because 1.25, 2 and 4 have exact binary representations.
        EXPECT_EQ(options.scale, c.parsed) << (c.scale ? c.scale : "-");
    }
}

TEST(DisplayOptions, ARefusedSettingIsNamedInOneLine) {
    struct Case {
        char const* backend;
        char const* scale;
        char const* error;
    };
    // Backend names are case-sensitive, so X11 is refused where x11 passes. A valid setting does
    // not hide a bad one beside it, and a scale must be a number to its last character, which
    // rules out 2x.
    Case const cases[] = {
        {"X11", nullptr, "sautelon: SAUTELON_BACKEND=X11 names no display backend"},
        {"sdl", "2", "sautelon: SAUTELON_BACKEND=sdl names no display backend"},
        {nullptr, "5",
         "sautelon: SAUTELON_SCALE=5 is no scale; give a number from 1 to 4, such as 1.5 or 2"},
        {"x11", "2x",
         "sautelon: SAUTELON_SCALE=2x is no scale; give a number from 1 to 4, such as 1.5 or 2"},
        {nullptr, "0.5",
         "sautelon: SAUTELON_SCALE=0.5 is no scale; give a number from 1 to 4, such as 1.5 or 2"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(parse_display_options("sautelon", c.backend, c.scale).error, c.error);
    }
}

}  // namespace
