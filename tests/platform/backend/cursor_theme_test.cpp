// The pointer's theme and size as the desktop sets them, brought to the surfaces' scale.
#include "platform/backend/common/cursor_theme.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopSettings, ThePointerSizeFollowsTheSurfacesScale) {
    struct Case {
        char const* variable;
        char const* resource;
        double desktop_scale;
        double scale;
        int size;
    };
    Case const cases[] = {
        {nullptr, nullptr, 1, 1, 24},
        {nullptr, nullptr, 1, 2, 48},
        {nullptr, nullptr, 2, 2, 48},
        {"32", nullptr, 1, 1.5, 48},
        {nullptr, "48", 2, 2, 48},
        {"30", "48", 1, 1, 30},
        {"big", "36", 1, 1, 36},
        {"0", nullptr, 1, 1.25, 30},
        // Found by fuzzing: a size too large to be one, and one that the scale brings below 1.
        {"2000000000", "40", 1, 4, 160},
        {"1025", nullptr, 1, 1, 24},
        {"1", nullptr, 2.75, 1, 1},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(platform::cursor_size(c.variable, c.resource, c.desktop_scale, c.scale), c.size)
            << (c.variable ? c.variable : "-") << " " << (c.resource ? c.resource : "-") << " "
            << c.desktop_scale << " " << c.scale;
    }
}

TEST(CursorTheme, IsTheVariablesElseTheResources) {
    struct Case {
        char const* variable;
        char const* resource;
        char const* name;
    };
    Case const cases[] = {
        {"Adwaita", "DMZ-White", "Adwaita"},
        {nullptr, "DMZ-White", "DMZ-White"},
        {"", "DMZ-White", "DMZ-White"},
        {nullptr, nullptr, ""},
    };
    for (Case const& c : cases) {
        platform::CursorTheme const theme =
            platform::cursor_theme(c.variable, c.resource, "32", nullptr, 1, 2);
        EXPECT_EQ(theme.name, c.name) << (c.variable ? c.variable : "-");
        EXPECT_EQ(theme.size, 64);
    }
}

}  // namespace
