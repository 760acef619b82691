/*
 * Checks that xft_dpi finds its entry among other resources and rounds to the nearest whole
 * number, 143.6 giving 144, while a missing, zero, non-numeric or longer-named entry gives the
 * fallback of 96.
 */
#include "platform/backend/x11/xft_dpi.h"

#include <gtest/gtest.h>

namespace {

TEST(XftDpi, ReadsTheResourceOrFallsBack) {
    struct Case {
        char const* resources;
        int dpi;
    };
    Case const cases[] = {
        {"Xft.dpi:\t120\n", 120},
        {"Xft.antialias:\t1\nXft.dpi: 144\nXft.hinting:\t1\n", 144},
        {"Xft.dpi:\t96.4", 96},
        {"Xft.dpi:\t143.6\n", 144},
        {"", 96},
        {"Xcursor.size:\t24\n", 96},
        {"Xft.dpi:\tlarge\n", 96},
        {"Xft.dpi:\t0\n", 96},
        {"Xft.dpiX:\t200\n", 96},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(platform::x11::xft_dpi(c.resources, 96), c.dpi) << c.resources;
    }
}

}  // namespace
