// Text drawing: alignment in a rectangle, the '&' prefix, background modes and clipping.
#include <string>

#include "tests/platform/gdi/canvas.h"

namespace {

using gdi_test::Canvas;
using gdi_test::GdiTest;
using gdi_test::kPaper;
using gdi_test::ScopedDc;

// Draws text on small canvases and checks where it lands, what it covers and in which colour.
// Expected places are computed from the text's measured size, so the tests hold no glyph widths of
// their own. Where the exact cell matters the background is opaque, which makes the whole cell
// visible; where only the glyphs matter it is transparent.
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kBack = RGB(0, 200, 0);

// Measures in a fresh context of its own, so the result is for the font a context starts with. The
// text is taken literally here: an '&' counts as a character.
SIZE extent(std::string const& text) {
    Canvas canvas(1, 1);
    ScopedDc dc(canvas);
    SIZE size;
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    return size;
}

// A DrawTextA format and the place it should give. If neither centred_across nor right is set, the
// text is expected at the left; without centred_down it is expected at the top.
struct Placement {
    UINT format;
    bool centred_across;
    bool right;
    bool centred_down;
};

void PrintTo(Placement const& c, std::ostream* out) {
    *out << "format 0x" << std::hex << c.format << std::dec;
}

class Alignment : public GdiTest, public ::testing::WithParamInterface<Placement> {};

// With OPAQUE mode the text's cell is filled with the background colour, which shows exactly
// where the text was put.
TEST_P(Alignment, PutsTheTextCellWhereTheFormatSays) {
    RECT const box{3, 2, 36, 34};  // 33 x 32, the size of a board square
    Canvas canvas(40, 40);
    SIZE const size = extent("64");
    {
        ScopedDc dc(canvas);
        // The background mode is not set, because a context starts out OPAQUE.
        SetBkColor(dc, kBack);
        RECT rect = box;
        // The expected result is the text's height for each format, the vertically centred ones
        // included.
        EXPECT_EQ(DrawTextA(dc, "64", 2, &rect, GetParam().format), size.cy);
        EXPECT_EQ(rect, box) << "only DT_CALCRECT changes the rectangle";
    }
    LONG left = box.left;
    if (GetParam().centred_across) {
        // Halves are rounded down by the integer division: a text 12 wide would start at (3 + 36 -
        // 12) / 2 = 13.
        left = (box.left + box.right - size.cx) / 2;
    } else if (GetParam().right) {
        left = box.right - size.cx;
    }
    LONG const top = GetParam().centred_down ? (box.top + box.bottom - size.cy) / 2 : box.top;
    // The filled cell is the sole thing drawn, so its bounding box gives both the position and the
    // size.
    EXPECT_EQ(canvas.box_not(kPaper), (RECT{left, top, left + size.cx, top + size.cy}));
}

// The last format has DT_VCENTER without DT_SINGLELINE: vertical centring applies to single-line
// text, so the cell is expected at the top.
INSTANTIATE_TEST_SUITE_P(
    Formats, Alignment,
    ::testing::Values(Placement{DT_LEFT, false, false, false},
                      Placement{DT_CENTER, true, false, false},
                      Placement{DT_RIGHT, false, true, false},
                      Placement{DT_CENTER | DT_VCENTER | DT_SINGLELINE, true, false, true},
                      Placement{DT_RIGHT | DT_VCENTER | DT_SINGLELINE, false, true, true},
                      Placement{DT_CENTER | DT_VCENTER, true, false, false}));

TEST_F(GdiTest, CalcRectMeasuresWithoutDrawing) {
    Canvas canvas(40, 40);
    ScopedDc dc(canvas);
    // Smaller than the text, so the measured size must replace the right and bottom sides. Left
    // and top stay, even with DT_CENTER.
    RECT rect{5, 6, 7, 8};
    int const height = DrawTextA(dc, "START", -1, &rect, DT_CALCRECT | DT_CENTER);
    SIZE const size = extent("START");
    EXPECT_EQ(rect, (RECT{5, 6, 5 + size.cx, 6 + size.cy}));
    EXPECT_EQ(height, size.cy);
    EXPECT_FALSE(canvas.box_not(kPaper));
}

// A text with '&' characters and the literal text that must come out equally wide once the
// prefixes are handled.
struct Prefix {
    char const* text;
    UINT format;
    char const* same_width_as;
};

void PrintTo(Prefix const& c, std::ostream* out) {
    *out << '"' << c.text << "\" format 0x" << std::hex << c.format << std::dec;
}

class PrefixWidth : public GdiTest, public ::testing::WithParamInterface<Prefix> {};

TEST_P(PrefixWidth, AmpersandsAreRemovedUnlessNoPrefix) {
    Canvas canvas(1, 1);
    ScopedDc dc(canvas);
    // Starts at zero, so after DT_CALCRECT the right side is the width itself.
    RECT rect{};
    DrawTextA(dc, GetParam().text, -1, &rect, GetParam().format | DT_CALCRECT);
    EXPECT_EQ(rect.right, extent(GetParam().same_width_as).cx);
}

// A single '&' vanishes, a doubled one leaves one, and one at the very end is dropped. With
// DT_NOPREFIX each '&' stays and takes up room.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrefixWidth,
    ::testing::Values(Prefix{"&Fermer", 0, "Fermer"}, Prefix{"&Fermer", DT_NOPREFIX, "&Fermer"},
                      Prefix{"A && B", 0, "A & B"}, Prefix{"A && B", DT_NOPREFIX, "A && B"},
                      Prefix{"Fin&", 0, "Fin"}, Prefix{"&A propos", 0, "A propos"}));

// Draws one line at the top left in black on the paper, without background.
void draw_line(Canvas& canvas, char const* text, UINT format) {
    ScopedDc dc(canvas);
    // With no background filled, the canvas differs from the paper just in the glyphs and the
    // underline. The text colour is the context's initial black, which is kInk.
    SetBkMode(dc, TRANSPARENT);
    RECT rect{0, 0, canvas.width(), canvas.height()};
    DrawTextA(dc, text, -1, &rect, format);
}

TEST_F(GdiTest, APrefixedCharacterIsUnderlinedAndNothingElseChanges) {
    TEXTMETRIC const metrics = platform::gdi::font_metrics(nullptr);
    // The text starts at row 0, so the row of the baseline is tmAscent and the underline comes one
    // row below it.
    LONG const underline_row = metrics.tmAscent + 1;
    LONG const f_width = extent("F").cx;
    Canvas plain(60, 16);
    Canvas marked(60, 16);
    draw_line(plain, "Fermer", 0);
    draw_line(marked, "&Fermer", 0);
    // The underline is as wide as the advance of the F, without a gap, so the count equals the
    // width.
    EXPECT_EQ(marked.count(kInk, {0, underline_row, f_width, underline_row + 1}), f_width);
    EXPECT_EQ(plain.count(kInk, {0, underline_row, f_width, underline_row + 1}), 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 60; ++x) {
            // Skips just the underline's own pixels. The rest must be equal, which also shows that
            // the removed '&' does not shift the letters.
            if (y != underline_row || x >= f_width) {
                ASSERT_EQ(marked.at(x, y), plain.at(x, y)) << x << ", " << y;
            }
        }
    }
    Canvas literal(60, 16);
    draw_line(literal, "&Fermer", DT_NOPREFIX);
    // Checked across the full width, since no letter of this text reaches down to that row.
    EXPECT_EQ(literal.count(kInk, {0, underline_row, 60, underline_row + 1}), 0);
}

TEST_F(GdiTest, OpaqueFillsTheCellAndTransparentKeepsTheBackground) {
    SIZE const size = extent("64");
    RECT const cell{2, 3, 2 + size.cx, 3 + size.cy};
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas canvas(30, 24);
        {
            ScopedDc dc(canvas);
            SetBkMode(dc, mode);
            SetBkColor(dc, kBack);
            SetTextColor(dc, RGB(255, 255, 255));
            ASSERT_TRUE(TextOutA(dc, 2, 3, "64", 2));
        }
        // The corners of the cell carry no glyph pixels, so they show the background alone.
        COLORREF const corner = mode == OPAQUE ? kBack : kPaper;
        EXPECT_EQ(canvas.at(cell.left, cell.top), corner) << "mode " << mode;
        EXPECT_EQ(canvas.at(cell.right - 1, cell.bottom - 1), corner) << "mode " << mode;
        EXPECT_GT(canvas.count(RGB(255, 255, 255), cell), 0) << "no text in mode " << mode;
        auto const box = canvas.box_not(kPaper);
        ASSERT_TRUE(box);
        if (mode == OPAQUE) {
            // Not checked for TRANSPARENT, where the box encloses the glyphs and may be smaller
            // than the cell.
            EXPECT_EQ(*box, cell);
        }
    }
}

TEST_F(GdiTest, DrawTextStaysInsideItsRectangle) {
    Canvas canvas(40, 30);
    RECT const rect{4, 5, 14, 25};
    {
        ScopedDc dc(canvas);
        RECT r = rect;
        // The text is wider than the 10 pixels there are, so centring makes it stick out on both
        // sides and the clipping has to work at the left as well as at the right.
        DrawTextA(dc, "WWWWWW", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    auto const box = canvas.box_not(kPaper);
    ASSERT_TRUE(box);
    // Equality and not just a bound: the text must reach both sides, or the test would pass
    // without anything being clipped.
    EXPECT_EQ(box->left, rect.left);
    EXPECT_EQ(box->right, rect.right);
    EXPECT_GE(box->top, rect.top);
    EXPECT_LE(box->bottom, rect.bottom);
}

TEST_F(GdiTest, TextUsesTheContextsTextColour) {
    for (COLORREF colour : {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 0)}) {
        Canvas canvas(30, 20);
        {
            ScopedDc dc(canvas);
            SetTextColor(dc, colour);
            SetBkMode(dc, TRANSPARENT);
            TextOutA(dc, 1, 1, "1", 1);
        }
        // A colour tested here must differ from kPaper, or the untouched background would satisfy
        // the count.
        EXPECT_GT(canvas.count(colour, {0, 0, 30, 20}), 2) << std::hex << colour;
    }
}

}  // namespace
