// Fonts: cell height for positive heights, em size for negative ones, the dialog font's base
// units, the family mapping, weight and characters beyond ASCII.
#include <string>

#include "platform/testing/inspection.h"
#include "tests/platform/gdi/canvas.h"

namespace {

using gdi_test::Canvas;
using gdi_test::GdiTest;
using gdi_test::kPaper;
using gdi_test::logfont;
using gdi_test::ScopedDc;
using gdi_test::ScopedFont;

// Measures on a throwaway 1 by 1 canvas, because the result depends on the font selected into the
// DC and not on the room to draw. The length passed is in bytes, so a two-byte UTF-8 character
// counts as two.
SIZE extent(HFONT font, std::string const& text) {
    Canvas canvas(1, 1);
    ScopedDc dc(canvas);
    SelectObject(dc, font);
    SIZE size;
    EXPECT_TRUE(GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size));
    return size;
}

// Height in pixels of the ink of a capital H drawn with the font.
int ink_height_of_h(HFONT font) {
    Canvas canvas(80, 80);
    {
        // The DC lives in a scope of its own so that it is gone before the pixels are read below.
        ScopedDc dc(canvas);
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        TextOutA(dc, 4, 4, "H", 1);
    }
    auto const box = canvas.box_not(kPaper);
    // The bottom edge is exclusive, so the difference is the number of inked rows. A font that
    // drew nothing gives 0.
    return box ? box->bottom - box->top : 0;
}

struct CellCase {
    char const* face;
    LONG height;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter in failure
// messages, so it must stay in the namespace of CellCase.
void PrintTo(CellCase const& c, std::ostream* out) {
    *out << c.face << " " << c.height;
}

class PositiveHeight : public GdiTest, public ::testing::WithParamInterface<CellCase> {};

// A positive height is the cell (ascent + descent), so its letters are smaller than those of
// the same number given as the em size.
TEST_P(PositiveHeight, IsTheCellHeight) {
    ScopedFont cell(logfont(GetParam().face, GetParam().height));
    ScopedFont em(logfont(GetParam().face, -GetParam().height));
    ASSERT_TRUE(cell && em);
    TEXTMETRIC const metrics = platform::gdi::font_metrics(cell);
    // One pixel of tolerance leaves room for rounding ascent and descent to whole pixels.
    EXPECT_NEAR(metrics.tmAscent + metrics.tmDescent, GetParam().height, 1);
    EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
    // Asked for as an em of 24, the same face needs a cell taller than 24, because ascent plus
    // descent exceed the em in these faces.
    EXPECT_GT(platform::gdi::font_metrics(em).tmHeight, GetParam().height);
    EXPECT_LT(ink_height_of_h(cell), ink_height_of_h(em));
    EXPECT_LE(ink_height_of_h(cell), metrics.tmAscent);
}

INSTANTIATE_TEST_SUITE_P(Faces, PositiveHeight,
                         ::testing::Values(CellCase{"Times New Roman", 24},
                                           CellCase{"Times New Roman", 40},
                                           CellCase{"Liberation Sans", 16},
                                           CellCase{"MS Sans Serif", 20}),
                         [](auto const& info) {
                             // A test name may not hold spaces, so "Times New Roman" at 24 becomes
                             // TimesNewRoman24. The height keeps the two Times cases apart, since
                             // names within a suite must be unique.
                             std::string name = info.param.face;
                             std::erase(name, ' ');
                             return name + std::to_string(info.param.height);
                         });

TEST_F(GdiTest, TheStockFontIsThe8PointDialogFontWithBaseUnitsNear6By13) {
    ScopedFont dialog(logfont("MS Sans Serif", -11));
    // A null font stands for the stock font here, so its metrics serve as the reference for the
    // font made by name.
    TEXTMETRIC const stock = platform::gdi::font_metrics(nullptr);
    EXPECT_NEAR(stock.tmAveCharWidth, 6, 1);
    EXPECT_NEAR(stock.tmHeight, 13, 1);
    TEXTMETRIC const made = platform::gdi::font_metrics(dialog);
    EXPECT_EQ(made.tmAveCharWidth, stock.tmAveCharWidth);
    EXPECT_EQ(made.tmHeight, stock.tmHeight);
    EXPECT_EQ(GetStockObject(SYSTEM_FONT), GetStockObject(DEFAULT_GUI_FONT));
    // The stock font is shared, so a caller's attempt to delete it has to be refused.
    EXPECT_FALSE(DeleteObject(GetStockObject(DEFAULT_GUI_FONT)));
}

TEST_F(GdiTest, HeightZeroGivesTheDefaultSize) {
    ScopedFont font(logfont("Liberation Sans", 0));
    EXPECT_EQ(platform::gdi::font_metrics(font).tmHeight,
              platform::gdi::font_metrics(nullptr).tmHeight);
}

TEST_F(GdiTest, ClassicDialogFamiliesMapToLiberationSans) {
    std::string const text = "Affichage TR";
    ScopedFont liberation(logfont("Liberation Sans", -11));
    ScopedFont dejavu(logfont("DejaVu Sans", -11));
    // The comparisons below prove a mapping only if the two faces measure differently for this
    // text, so the test stops here when they do not.
    ASSERT_NE(extent(liberation, text), extent(dejavu, text))
        << "the check cannot tell faces apart";
    // The lower-case spelling checks that case is ignored, and the empty name checks the fallback
    // when no face is asked for.
    for (char const* face : {"MS Sans Serif", "ms sans serif", "MS Shell Dlg", ""}) {
        ScopedFont mapped(logfont(face, -11));
        EXPECT_EQ(extent(mapped, text), extent(liberation, text)) << '"' << face << '"';
    }
}

TEST_F(GdiTest, BoldIsWiderThanNormal) {
    ScopedFont normal(logfont("Liberation Sans", -11));
    ScopedFont bold(logfont("Liberation Sans", -11, FW_BOLD));
    EXPECT_GT(extent(bold, "Affichage").cx, extent(normal, "Affichage").cx);
}

TEST_F(GdiTest, TextIsUtf8) {
    ScopedFont font(logfont("Liberation Sans", -11));
    // The five bytes are three characters, e acute, t, e acute. They are as wide as "ete" only if
    // decoded as UTF-8; taken byte by byte they would give five glyphs.
    EXPECT_EQ(extent(font, "\xC3\xA9t\xC3\xA9").cx, extent(font, "ete").cx);
    EXPECT_GT(extent(font, "\xC3\xA9").cx, 0);
}

// Creating a font matches nothing; its first measure matches its face, and another font asking
// for the same face (at another size) shares that match, while another weight needs its own.
TEST_F(GdiTest, AFaceIsMatchedAtTheFirstUseOfAFontAndOnceForAllThatAskForIt) {
    std::size_t const before = platform::gdi::faces_matched();
    ScopedFont first(logfont("DejaVu Sans Mono", -12, FW_BOLD));
    ScopedFont same_face(logfont("DejaVu Sans Mono", -20, FW_BOLD));
    ScopedFont other_weight(logfont("DejaVu Sans Mono", -12));
    EXPECT_EQ(platform::gdi::faces_matched(), before) << "matched when created";
    SIZE const small = extent(first, "mono");
    EXPECT_EQ(platform::gdi::faces_matched(), before + 1);
    SIZE const large = extent(same_face, "mono");
    EXPECT_EQ(platform::gdi::faces_matched(), before + 1) << "the same face matched twice";
    EXPECT_GT(large.cx, small.cx);
    extent(other_weight, "mono");
    EXPECT_EQ(platform::gdi::faces_matched(), before + 2);
}

// Fontconfig set up on its own thread, begun twice: the stock font is the one it always is.
TEST_F(GdiTest, TheSetUpBegunOnAThreadGivesTheSameStockFont) {
    platform::gdi::begin_font_setup();
    platform::gdi::begin_font_setup();
    TEXTMETRIC const stock = platform::gdi::font_metrics(nullptr);
    EXPECT_EQ(stock.tmHeight, 13);
    EXPECT_EQ(stock.tmAveCharWidth, 6);
}

TEST_F(GdiTest, FontsAreCountedUntilDeleted) {
    LOGFONT const description = logfont("Times New Roman", 24);
    HFONT a = CreateFontIndirectA(&description);
    HFONT b = CreateFontIndirectA(&description);
    // Equal descriptions still give separate handles, so each one needs its own DeleteObject.
    EXPECT_NE(a, b);
    // The count is exact, so a font left alive by the fixture or made earlier in this test would
    // break it.
    EXPECT_EQ(platform::gdi::live_objects().fonts, 2);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

}  // namespace
