// Device contexts: attribute defaults, attributes that die with the context, selected objects,
// origin and clipping.
#include <functional>

#include "platform/testing/inspection.h"
#include "tests/platform/gdi/canvas.h"

namespace {

using gdi_test::Canvas;
using gdi_test::GdiTest;
using gdi_test::kPaper;
using gdi_test::ScopedDc;
using gdi_test::ScopedFont;

// Shared by the tests of a new context and of one made after another was changed. The selected
// font cannot be seen directly here, so its height is compared with the metrics given for a null
// font.
void expect_defaults(HDC dc) {
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    TEXTMETRIC metrics;
    ASSERT_TRUE(GetTextMetricsA(dc, &metrics));
    EXPECT_EQ(metrics.tmHeight, platform::gdi::font_metrics(nullptr).tmHeight);
}

TEST_F(GdiTest, NewContextsHaveTheDefaultAttributes) {
    Canvas canvas(4, 4);
    ScopedDc dc(canvas);
    expect_defaults(dc);
}

TEST_F(GdiTest, SettersGiveThePreviousValue) {
    Canvas canvas(4, 4);
    ScopedDc dc(canvas);
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    // The value returned is the one set just before, not the default.
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(dc), RGB(7, 8, 9));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // Refusal shows as 0 and leaves the mode alone, which the next line confirms.
    EXPECT_EQ(SetBkMode(dc, 77), 0) << "an unknown mode is refused";
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
}

TEST_F(GdiTest, AttributesDieWithTheContext) {
    Canvas canvas(4, 4);
    ScopedFont font(gdi_test::logfont("Times New Roman", 24));
    // Created by hand so that it can be destroyed in mid-test. The second context uses the same
    // surface, so any attribute kept with the surface would show up there.
    HDC first = platform::gdi::create_dc(canvas.surface(), {}, {0, 0, 4, 4});
    SetTextColor(first, RGB(255, 255, 255));
    SetBkColor(first, RGB(0, 55, 0));
    SetBkMode(first, TRANSPARENT);
    SelectObject(first, font);
    platform::gdi::destroy_dc(first);
    ScopedDc second(canvas);
    expect_defaults(second);
}

TEST_F(GdiTest, SelectObjectGivesThePreviousObjectOfTheSameKind) {
    Canvas canvas(4, 4);
    ScopedDc dc(canvas);
    ScopedFont font(gdi_test::logfont("Times New Roman", 24));
    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
    // Font and brush are held separately: selecting the font first does not change what the brush
    // selection returns, which is still the stock white brush.
    EXPECT_EQ(SelectObject(dc, font), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    // Putting the stock objects back returns the test's own ones, and leaves neither selected when
    // it is deleted.
    EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)), static_cast<HFONT>(font));
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);
    DeleteObject(brush);
}

TEST_F(GdiTest, DeletingTheSelectedFontFallsBackToTheStockFont) {
    Canvas canvas(40, 30);
    ScopedDc dc(canvas);
    LOGFONT const big = gdi_test::logfont("Times New Roman", 24);
    HFONT font = CreateFontIndirectA(&big);
    SelectObject(dc, font);
    // The font is deleted while still selected. The context must then measure with the stock font
    // and still be able to draw text.
    ASSERT_TRUE(DeleteObject(font));
    TEXTMETRIC metrics;
    ASSERT_TRUE(GetTextMetricsA(dc, &metrics));
    EXPECT_EQ(metrics.tmHeight, platform::gdi::font_metrics(nullptr).tmHeight);
    EXPECT_TRUE(TextOutA(dc, 0, 0, "64", 2));
}

TEST_F(GdiTest, ContextsAreCountedUntilDestroyed) {
    Canvas canvas(4, 4);
    HDC a = platform::gdi::create_dc(canvas.surface(), {}, {0, 0, 4, 4});
    HDC b = platform::gdi::create_dc(canvas.surface(), {1, 1}, {1, 1, 3, 3});
    EXPECT_EQ(platform::gdi::live_objects().dcs, 2);
    platform::gdi::destroy_dc(a);
    // Destroying the same context twice must count once: the total goes from 2 to 1, not to 0.
    platform::gdi::destroy_dc(a);
    EXPECT_EQ(platform::gdi::live_objects().dcs, 1);
    platform::gdi::destroy_dc(b);
    // Without a surface there is no context, and so nothing to destroy.
    EXPECT_EQ(platform::gdi::create_dc(nullptr, {}, {0, 0, 4, 4}), nullptr);
}

TEST_F(GdiTest, DrawingIsRelativeToTheOrigin) {
    Canvas canvas(12, 12);
    ScopedDc dc(canvas, {5, 6});
    RECT const rect{0, 0, 2, 3};
    FillRect(dc, &rect, GetSysColorBrush(COLOR_WINDOW));
    // The origin (5, 6) is added to both corners: (0, 0) to (2, 3) lands on (5, 6) to (7, 9).
    EXPECT_EQ(canvas.box_not(kPaper), (RECT{5, 6, 7, 9}));
    cairo_t* cr = platform::gdi::cairo(dc);
    ASSERT_EQ(cr, platform::gdi::cairo(dc)) << "one Cairo context per device context";
    // Direct Cairo drawing uses the same origin. Row 3 becomes surface row 9, just under the
    // filled rectangle, so only the bottom of the box moves, from 9 to 10.
    cairo_rectangle(cr, 0, 3, 2, 1);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    EXPECT_EQ(canvas.box_not(kPaper), (RECT{5, 6, 7, 10}));
}

platform::IconGroup solid_icon() {
    platform::IconImage image{32, 32, {}, std::vector<std::string>(32, std::string(32, '4'))};
    image.palette[4] = RGB(0, 0, 255);
    return {0, {image}};
}

// Each drawing call, aimed well beyond the clip, in the context's coordinates.
struct Drawing {
    char const* name;
    std::function<void(HDC)> draw;
};

void PrintTo(Drawing const& c, std::ostream* out) {
    *out << c.name;
}

// Each entry must also leave a mark inside the clip, since both tests fail when the paper stays
// untouched.
Drawing const kDrawings[] = {
    {"FillRect",
     [](HDC dc) {
         RECT r{-50, -50, 90, 90};
         FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
     }},
    {"FrameRect",
     [](HDC dc) {
         // With the origin at (4, 4) this covers 2 to 16 by 2 to 14. Its left and top sides fall
         // outside the clip, while the right side at x = 15 and the bottom at y = 13 cross it.
         RECT r{-2, -2, 12, 10};
         FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
     }},
    {"DrawEdge",
     [](HDC dc) {
         // The edges lie wholly outside the clip, at 3 to 29 by 3 to 24; BF_MIDDLE fills the
         // interior, and without it nothing would be visible.
         RECT r{-1, -1, 25, 20};
         DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
     }},
    {"DrawFocusRect",
     [](HDC dc) {
         RECT r{-3, -3, 12, 10};
         DrawFocusRect(dc, &r);
     }},
    {"DrawFocusRect inside",
     [](HDC dc) {
         // Lies wholly within the clip, at 9 to 16 on both axes, so all four sides can be drawn.
         RECT r{5, 5, 12, 12};
         DrawFocusRect(dc, &r);
     }},
    {"TextOutA", [](HDC dc) { TextOutA(dc, -4, 2, "WWWWWWWW", -1); }},
    {"DrawTextA",
     [](HDC dc) {
         RECT r{-20, -20, 60, 60};
         DrawTextA(dc, "WWWWWWWW", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
     }},
    {"cairo",
     [](HDC dc) {
         cairo_t* cr = platform::gdi::cairo(dc);
         cairo_rectangle(cr, -50, -50, 200, 200);
         cairo_set_source_rgb(cr, 1, 1, 1);
         cairo_fill(cr);
     }},
    {"DrawIcon",
     [](HDC dc) {
         // The icon is destroyed right after drawing, because the fixture expects no live objects
         // at the end.
         HICON icon = platform::gdi::create_icon(solid_icon());
         DrawIcon(dc, -6, -6, icon);
         DestroyIcon(icon);
     }},
};

class Clipping : public GdiTest, public ::testing::WithParamInterface<Drawing> {};

TEST_P(Clipping, NothingIsDrawnOutsideTheClip) {
    Canvas canvas(32, 28);
    // The clip is in surface coordinates, not shifted by the origin, so it can be compared
    // directly with the box of changed pixels.
    RECT const clip{8, 8, 24, 20};
    {
        ScopedDc dc(canvas, {4, 4}, clip);
        GetParam().draw(dc);
    }
    auto const box = canvas.box_not(kPaper);
    // Stops here if nothing changed, since the checks below dereference the box.
    ASSERT_TRUE(box) << "nothing drawn";
    EXPECT_GE(box->left, clip.left);
    EXPECT_GE(box->top, clip.top);
    EXPECT_LE(box->right, clip.right);
    EXPECT_LE(box->bottom, clip.bottom);
}

TEST_P(Clipping, AClipBeyondTheSurfaceStaysOnIt) {
    Canvas canvas(16, 12);
    // A write beyond the surface's memory fails this test in the sanitizer build.
    ScopedDc dc(canvas, {-3, -3}, RECT{-100, -100, 100, 100});
    GetParam().draw(dc);
    EXPECT_TRUE(canvas.box_not(kPaper));
}

// GoogleTest names may not hold spaces, so they are removed; the results must stay unique, as
// DrawFocusRect and DrawFocusRectinside do.
INSTANTIATE_TEST_SUITE_P(Calls, Clipping, ::testing::ValuesIn(kDrawings), [](auto const& info) {
    std::string name = info.param.name;
    std::erase(name, ' ');
    return name;
});

}  // namespace
