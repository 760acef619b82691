// Handles that are stale, of another kind, never issued or null are refused by every call and
// nothing is drawn.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/testing/inspection.h"
#include "tests/platform/gdi/canvas.h"

namespace {

using gdi_test::Canvas;
using gdi_test::GdiTest;
using gdi_test::kPaper;
using gdi_test::ScopedDc;

// Only reinterprets a number as a handle type and creates no object, so the result needs no
// release.
template <class Handle>
Handle forge(std::uintptr_t value) {
    return reinterpret_cast<Handle>(value);
}

// A live handle with the next generation: the slot exists, the handle was never issued.
template <class Handle>
Handle next_generation(Handle live) {
    // Adding one at bit 24 leaves the lower 24 bits, which pick the slot, as they were. A value of
    // 0x01000005 would become 0x02000005.
    return forge<Handle>(reinterpret_cast<std::uintptr_t>(live) + (std::uintptr_t(1) << 24));
}

// All 32 rows are filled with index 1 and hold no transparent dot, so an icon drawn by mistake
// would leave visible red pixels on the canvas.
platform::IconGroup one_colour_group() {
    platform::IconImage image{32, 32, {}, std::vector<std::string>(32, std::string(32, '1'))};
    image.palette[1] = RGB(200, 0, 0);
    return {0, {image}};
}

// One bad value for each kind of handle. A test fills in all four, and each entry of the call
// table picks the one it needs.
struct BadHandles {
    HDC dc;
    HBRUSH brush;
    HFONT font;
    HICON icon;
};

// One call of the graphics services with one bad argument; true when it was refused.
struct Call {
    char const* name;
    // Gets the bad handles along with live ones, so that a call with two handles can be given
    // exactly one bad argument and its refusal can be put down to that one.
    std::function<bool(BadHandles const&, HDC good_dc, HBRUSH good_brush, HICON good_icon)> refused;
};

// Each entry compares the result with the value that means failure for that call: CLR_INVALID for
// colours, 0 for background modes and fills, a null pointer for SelectObject, FALSE for most
// others. Calls that take two handles appear once for each of them. A new call that takes a handle
// should get an entry here to be covered by all the tests below.
Call const kCalls[] = {
    {"SetTextColor",
     [](auto& bad, auto, auto, auto) { return SetTextColor(bad.dc, 0) == CLR_INVALID; }},
    {"GetTextColor",
     [](auto& bad, auto, auto, auto) { return GetTextColor(bad.dc) == CLR_INVALID; }},
    {"SetBkColor",
     [](auto& bad, auto, auto, auto) { return SetBkColor(bad.dc, 0) == CLR_INVALID; }},
    {"GetBkColor", [](auto& bad, auto, auto, auto) { return GetBkColor(bad.dc) == CLR_INVALID; }},
    {"SetBkMode", [](auto& bad, auto, auto, auto) { return SetBkMode(bad.dc, TRANSPARENT) == 0; }},
    {"GetBkMode", [](auto& bad, auto, auto, auto) { return GetBkMode(bad.dc) == 0; }},
    {"SelectObject dc",
     [](auto& bad, auto, HBRUSH brush, auto) { return SelectObject(bad.dc, brush) == nullptr; }},
    {"SelectObject brush",
     [](auto& bad, HDC dc, auto, auto) { return SelectObject(dc, bad.brush) == nullptr; }},
    {"SelectObject font",
     [](auto& bad, HDC dc, auto, auto) { return SelectObject(dc, bad.font) == nullptr; }},
    {"FillRect dc",
     [](auto& bad, auto, HBRUSH brush, auto) {
         RECT r{0, 0, 8, 8};
         return FillRect(bad.dc, &r, brush) == 0;
     }},
    {"FillRect brush",
     [](auto& bad, HDC dc, auto, auto) {
         // The DC is live in this case and the rectangle lies inside its 16 by 16 canvas, so a
         // fill that went ahead would also be caught by the pixel check after the loop.
         RECT r{0, 0, 8, 8};
         return FillRect(dc, &r, bad.brush) == 0;
     }},
    {"FrameRect dc",
     [](auto& bad, auto, HBRUSH brush, auto) {
         RECT r{0, 0, 8, 8};
         return FrameRect(bad.dc, &r, brush) == 0;
     }},
    {"FrameRect brush",
     [](auto& bad, HDC dc, auto, auto) {
         RECT r{0, 0, 8, 8};
         return FrameRect(dc, &r, bad.brush) == 0;
     }},
    {"DrawEdge",
     [](auto& bad, auto, auto, auto) {
         RECT r{0, 0, 8, 8};
         return DrawEdge(bad.dc, &r, EDGE_RAISED, BF_RECT) == FALSE;
     }},
    {"DrawFocusRect",
     [](auto& bad, auto, auto, auto) {
         RECT r{0, 0, 8, 8};
         return DrawFocusRect(bad.dc, &r) == FALSE;
     }},
    {"TextOutA",
     [](auto& bad, auto, auto, auto) { return TextOutA(bad.dc, 0, 0, "Ab", 2) == FALSE; }},
    {"DrawTextA",
     [](auto& bad, auto, auto, auto) {
         RECT r{0, 0, 8, 8};
         return DrawTextA(bad.dc, "Ab", 2, &r, 0) == 0;
     }},
    {"GetTextExtentPoint32A",
     [](auto& bad, auto, auto, auto) {
         // Left unset on purpose, since only the return value is looked at.
         SIZE s;
         return GetTextExtentPoint32A(bad.dc, "Ab", 2, &s) == FALSE;
     }},
    {"GetTextMetricsA",
     [](auto& bad, auto, auto, auto) {
         TEXTMETRIC m;
         return GetTextMetricsA(bad.dc, &m) == FALSE;
     }},
    {"DrawIcon dc",
     [](auto& bad, auto, auto, HICON icon) { return DrawIcon(bad.dc, 0, 0, icon) == FALSE; }},
    {"DrawIcon icon",
     [](auto& bad, HDC dc, auto, auto) { return DrawIcon(dc, 0, 0, bad.icon) == FALSE; }},
    {"cairo", [](auto& bad, auto, auto, auto) { return platform::gdi::cairo(bad.dc) == nullptr; }},
    {"is_dc", [](auto& bad, auto, auto, auto) { return !platform::gdi::is_dc(bad.dc); }},
    {"is_brush", [](auto& bad, auto, auto, auto) { return !platform::gdi::is_brush(bad.brush); }},
    {"is_font", [](auto& bad, auto, auto, auto) { return !platform::gdi::is_font(bad.font); }},
    {"is_icon", [](auto& bad, auto, auto, auto) { return !platform::gdi::is_icon(bad.icon); }},
    {"icon_pixels", [](auto& bad, auto, auto,
                       auto) { return platform::gdi::icon_pixels(bad.icon, 32).argb.empty(); }},
    // A null font asks for the stock font's metrics.
    {"font_metrics",
     [](auto& bad, auto, auto, auto) {
         // A refusal shows as metrics with height zero. The null case counts as passed without
         // making the call.
         return bad.font == nullptr || platform::gdi::font_metrics(bad.font).tmHeight == 0;
     }},
    {"DeleteObject brush",
     [](auto& bad, auto, auto, auto) { return DeleteObject(bad.brush) == FALSE; }},
    {"DeleteObject font",
     [](auto& bad, auto, auto, auto) { return DeleteObject(bad.font) == FALSE; }},
    {"DestroyIcon", [](auto& bad, auto, auto, auto) { return DestroyIcon(bad.icon) == FALSE; }},
};

class BadHandleTest : public GdiTest {
protected:
    // Runs the whole table against one set of bad handles. The good brush and icon are made after
    // the bad values exist, so they may land in slots that stale handles used to name, and the
    // stale values must be refused even then.
    void expect_all_refused(char const* what, BadHandles const& bad) {
        Canvas canvas(16, 16);
        ScopedDc dc(canvas);
        HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
        HICON icon = platform::gdi::create_icon(one_colour_group());
        for (Call const& call : kCalls) {
            // An expectation and not an assertion, so one accepted handle does not hide the
            // results of the calls after it. The message names both the call and the kind of
            // handle.
            EXPECT_TRUE(call.refused(bad, dc, brush, icon)) << call.name << " took a " << what;
        }
        // The box is empty only while every pixel still has the paper colour.
        EXPECT_FALSE(canvas.box_not(kPaper)) << "something was drawn with a " << what;
        // The good objects survived every refused call.
        EXPECT_TRUE(platform::gdi::is_dc(dc));
        // Success here shows that no earlier call in the table deleted the live brush in place of
        // the bad one.
        EXPECT_TRUE(DeleteObject(brush));
        EXPECT_TRUE(DestroyIcon(icon));
    }
};

TEST_F(BadHandleTest, StaleHandlesAreRefused) {
    Canvas canvas(4, 4);
    // Made directly and not through ScopedDc, because the test has to destroy the DC and go on
    // using its old value.
    HDC dc = platform::gdi::create_dc(canvas.surface(), {}, {0, 0, 4, 4});
    HBRUSH brush = CreateSolidBrush(0);
    LOGFONT const description = gdi_test::logfont("Liberation Sans", 12);
    HFONT font = CreateFontIndirectA(&description);
    HICON icon = platform::gdi::create_icon(one_colour_group());
    // Without this check a failed creation would leave a null handle, and the test would cover
    // null again and not a stale value.
    ASSERT_TRUE(dc && brush && font && icon);
    platform::gdi::destroy_dc(dc);
    // The deletions must succeed, otherwise the handles would still be live and the calls would
    // rightly accept them.
    ASSERT_TRUE(DeleteObject(brush));
    ASSERT_TRUE(DeleteObject(font));
    ASSERT_TRUE(DestroyIcon(icon));
    expect_all_refused("stale handle", {dc, brush, font, icon});
}

// SelectObject and DeleteObject take any graphics object, so the foreign brush and font here are
// handles that are no graphics object at all; typed calls also refuse the other graphics kind.
TEST_F(BadHandleTest, HandlesOfAnotherKindAreRefused) {
    HBRUSH brush = CreateSolidBrush(0);
    gdi_test::ScopedFont font(gdi_test::logfont("Liberation Sans", -11));
    HICON icon = platform::gdi::create_icon(one_colour_group());
    Canvas canvas(4, 4);
    ScopedDc dc(canvas);
    // Turns any handle into its number, which forge then gives another type.
    auto const value = [](auto handle) { return reinterpret_cast<std::uintptr_t>(handle); };
    // Every value belongs to a live object of the wrong kind: a brush as the DC, a DC as the
    // brush, an icon as the font and a font as the icon. The lookup therefore finds something and
    // has to compare its kind.
    expect_all_refused("handle of another kind",
                       {forge<HDC>(value(brush)), forge<HBRUSH>(value(static_cast<HDC>(dc))),
                        forge<HFONT>(value(icon)), forge<HICON>(value(static_cast<HFONT>(font)))});
    RECT const all{0, 0, 4, 4};
    // A font passed as a brush is left out of the table because SelectObject would accept it, so
    // the typed calls are checked for it here.
    EXPECT_EQ(FillRect(dc, &all, forge<HBRUSH>(value(static_cast<HFONT>(font)))), 0);
    EXPECT_EQ(FrameRect(dc, &all, forge<HBRUSH>(value(icon))), 0);
    EXPECT_FALSE(platform::gdi::is_font(forge<HFONT>(value(brush))));
    // The brush is live, yet asking for its font metrics gives the same zero height as a dead
    // handle.
    EXPECT_EQ(platform::gdi::font_metrics(forge<HFONT>(value(brush))).tmHeight, 0);
    EXPECT_FALSE(canvas.box_not(kPaper));
    DeleteObject(brush);
    DestroyIcon(icon);
}

TEST_F(BadHandleTest, NeverIssuedValuesAreRefused) {
    HBRUSH brush = CreateSolidBrush(0);
    gdi_test::ScopedFont font(gdi_test::logfont("Liberation Sans", -11));
    Canvas canvas(4, 4);
    ScopedDc dc(canvas);
    HICON icon = platform::gdi::create_icon(one_colour_group());
    // The objects have to stay alive during this call. That keeps their slots occupied, so only
    // the generation tells the altered values from the real ones.
    expect_all_refused("never-issued handle",
                       {next_generation(static_cast<HDC>(dc)), next_generation(brush),
                        next_generation(static_cast<HFONT>(font)), next_generation(icon)});
    // These are plain numbers and not altered live handles, so the lookup cannot count on finding
    // a slot behind them.
    expect_all_refused("far slot", {forge<HDC>(0x12345678), forge<HBRUSH>(0x7FFFFFF9),
                                    forge<HFONT>(0x7FFFFFFA), forge<HICON>(0x7FFFFFFB)});
    DeleteObject(brush);
    DestroyIcon(icon);
}

TEST_F(BadHandleTest, NullHandlesAreRefused) {
    // This also covers selecting and deleting null, which must report failure and not pass as a
    // harmless request.
    expect_all_refused("null handle", {nullptr, nullptr, nullptr, nullptr});
}

}  // namespace
