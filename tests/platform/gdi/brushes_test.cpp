// Solid and stock brushes: exact fills, stock objects that are never counted or deleted, live
// counts and creation failures.
#include "platform/testing/inspection.h"
#include "tests/platform/gdi/canvas.h"

namespace {

using gdi_test::Canvas;
using gdi_test::GdiTest;
using gdi_test::kPaper;
using gdi_test::ScopedDc;
using platform::gdi::live_objects;
using platform::testing::ObjectKind;

class BrushFill : public GdiTest, public ::testing::WithParamInterface<COLORREF> {};

TEST_P(BrushFill, FillsExactlyTheRectangleWithTheExactColour) {
    Canvas canvas(12, 10);
    HBRUSH brush = CreateSolidBrush(GetParam());
    ASSERT_NE(brush, nullptr);
    {
        // The context is destroyed at the end of this block, before the pixels are read.
        ScopedDc dc(canvas);
        RECT const rect{2, 3, 9, 7};
        ASSERT_TRUE(FillRect(dc, &rect, brush));
    }
    // Right and bottom are exclusive: 9 - 2 = 7 columns and 7 - 3 = 4 rows give 28 pixels. The
    // other 92 of the 120 must still be paper, so a spill outside the rectangle fails the second
    // count.
    EXPECT_EQ(canvas.count(GetParam(), {2, 3, 9, 7}), 7 * 4);
    EXPECT_EQ(canvas.count(kPaper, {0, 0, 12, 10}), 12 * 10 - 7 * 4);
    EXPECT_TRUE(DeleteObject(brush));
}

// No colour here may equal kPaper, or the filled pixels would be counted as paper as well.
INSTANTIATE_TEST_SUITE_P(Colours, BrushFill,
                         ::testing::Values(RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 55, 0),
                                           RGB(255, 0, 0), RGB(1, 2, 3), RGB(17, 128, 254)));

TEST_F(GdiTest, EmptyOrInvertedRectanglesFillNothing) {
    Canvas canvas(8, 8);
    ScopedDc dc(canvas);
    HBRUSH brush = GetSysColorBrush(COLOR_WINDOW);
    // In turn: zero width, zero height, and both axes inverted. The return value is left
    // unchecked; only the untouched paper matters.
    for (RECT const& rect : {RECT{3, 3, 3, 6}, RECT{3, 3, 6, 3}, RECT{6, 6, 2, 2}}) {
        FillRect(dc, &rect, brush);
    }
    EXPECT_FALSE(canvas.box_not(kPaper));
}

TEST_F(GdiTest, StockBrushesAreSharedNeverCountedAndNeverDeleted) {
    struct Stock {
        HGDIOBJ object;
        COLORREF colour;
    };
    Stock const stocks[] = {
        {GetStockObject(WHITE_BRUSH), RGB(255, 255, 255)},
        {GetStockObject(BLACK_BRUSH), RGB(0, 0, 0)},
        {GetStockObject(LTGRAY_BRUSH), RGB(192, 192, 192)},
        {GetSysColorBrush(COLOR_BTNFACE), RGB(192, 192, 192)},
        {GetSysColorBrush(COLOR_WINDOW), RGB(255, 255, 255)},
        {GetSysColorBrush(COLOR_BTNSHADOW), RGB(128, 128, 128)},
    };
    // Asking twice gives the same handle, so callers share one object instead of each owning a
    // copy.
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), GetStockObject(WHITE_BRUSH));
    Canvas canvas(1, 1);
    ScopedDc dc(canvas);
    RECT const pixel{0, 0, 1, 1};
    for (Stock const& stock : stocks) {
        ASSERT_TRUE(platform::gdi::is_brush(static_cast<HBRUSH>(stock.object)));
        // The delete is tried before the fill on purpose: the right colour afterwards shows that
        // the refused delete left the brush usable.
        EXPECT_FALSE(DeleteObject(stock.object));
        ASSERT_TRUE(FillRect(dc, &pixel, static_cast<HBRUSH>(stock.object)));
        EXPECT_EQ(canvas.at(0, 0), stock.colour);
    }
    EXPECT_EQ(live_objects().brushes, 0);
}

TEST_F(GdiTest, SystemColourIndexPlusOneFillsWithThatColour) {
    Canvas canvas(1, 1);
    ScopedDc dc(canvas);
    RECT const pixel{0, 0, 1, 1};
    for (int index : {COLOR_BTNFACE, COLOR_WINDOW, COLOR_BTNSHADOW, COLOR_HIGHLIGHT}) {
        // Win32 lets a system colour index plus one stand in for a brush handle. The offset keeps
        // index 0 from looking like a null handle; COLOR_WINDOW, which is 5, is passed as 6.
        ASSERT_TRUE(FillRect(dc, &pixel, reinterpret_cast<HBRUSH>(std::uintptr_t(index + 1))));
        EXPECT_EQ(canvas.at(0, 0), GetSysColor(index)) << "colour " << index;
    }
}

TEST_F(GdiTest, LiveBrushesAreCountedUntilDeletedOnce) {
    HBRUSH brushes[] = {CreateSolidBrush(1), CreateSolidBrush(2), CreateSolidBrush(3)};
    EXPECT_EQ(live_objects().brushes, 3);
    for (HBRUSH brush : brushes) {
        EXPECT_TRUE(DeleteObject(brush));
        // Deleting the same handle again is refused and must not lower the count a second time, so
        // the total ends at 0.
        EXPECT_FALSE(DeleteObject(brush));
    }
    EXPECT_EQ(live_objects().brushes, 0);
}

// Creations of one kind fail while switched on, and only that kind.
struct Failing {
    // The kind whose creation is made to fail; other is the one that must go on working meanwhile.
    ObjectKind kind;
    ObjectKind other;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of raw bytes.
void PrintTo(Failing const& c, std::ostream* out) {
    *out << (c.kind == ObjectKind::brush ? "brush" : "font");
}

class CreationFailure : public GdiTest, public ::testing::WithParamInterface<Failing> {
protected:
    // Returns the common handle type so that one test body can create and delete either kind.
    static HGDIOBJ make(ObjectKind kind) {
        LOGFONT font = gdi_test::logfont("Liberation Sans", -11);
        return kind == ObjectKind::brush ? HGDIOBJ(CreateSolidBrush(RGB(9, 9, 9)))
                                         : HGDIOBJ(CreateFontIndirectA(&font));
    }
};

TEST_P(CreationFailure, FailsOnlyWhileSwitchedOn) {
    // The switch stays on until it is turned off. The fixture's TearDown clears both kinds as
    // well, so a failing test does not spoil the next.
    platform::testing::fail_creations(GetParam().kind, true);
    EXPECT_EQ(make(GetParam().kind), nullptr);
    // A failed creation must leave nothing counted.
    EXPECT_EQ(live_objects(), platform::gdi::ObjectCounts{});
    HGDIOBJ other = make(GetParam().other);
    EXPECT_NE(other, nullptr);
    EXPECT_TRUE(DeleteObject(other));
    platform::testing::fail_creations(GetParam().kind, false);
    HGDIOBJ object = make(GetParam().kind);
    EXPECT_NE(object, nullptr);
    EXPECT_TRUE(DeleteObject(object));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CreationFailure,
                         ::testing::Values(Failing{ObjectKind::brush, ObjectKind::font},
                                           Failing{ObjectKind::font, ObjectKind::brush}));

}  // namespace
