// Frames, classic 3-D edges and the dotted focus frame.
#include <string>
#include <vector>

#include "tests/platform/gdi/canvas.h"

namespace {

using gdi_test::Canvas;
using gdi_test::GdiTest;
using gdi_test::kPaper;
using gdi_test::ScopedDc;

// Draws frames with DrawEdge, FrameRect and DrawFocusRect on small canvases and checks them pixel
// by pixel. Single pixels are compared for colour, counts show that an area is wholly filled or
// untouched, and the bounding box of what is no longer background shows that nothing was drawn
// outside. Rectangles exclude their right and bottom edges, so {0, 0, 10, 10} ends at pixel 9.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLight = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct EdgePixel {
    int x;
    int y;
    COLORREF colour;
};

// One DrawEdge style with sample pixels from both rings, the corners among them, since a corner
// shows which side was drawn over it.
struct EdgeCase {
    char const* name;
    UINT edge;
    std::vector<EdgePixel> pixels;  // of a 10 x 10 edge at the origin
};

void PrintTo(EdgeCase const& c, std::ostream* out) {
    *out << c.name;
}

class Edge : public GdiTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(Edge, DrawsTwoRingsInTheClassicColours) {
    // Two pixels larger than the edge, so drawing past the right or bottom side would show in the
    // bounding box.
    Canvas canvas(12, 12);
    {
        ScopedDc dc(canvas);
        RECT rect{0, 0, 10, 10};
        ASSERT_TRUE(DrawEdge(dc, &rect, GetParam().edge, BF_RECT));
        // Without BF_ADJUST the caller's rectangle comes back as it was.
        EXPECT_EQ(rect, (RECT{0, 0, 10, 10}));
    }
    for (EdgePixel const& p : GetParam().pixels) {
        EXPECT_EQ(canvas.at(p.x, p.y), p.colour) << GetParam().name << " at " << p.x << ", " << p.y;
    }
    // Two rings of one pixel leave 6 x 6 = 36 pixels of the 10 x 10 square.
    EXPECT_EQ(canvas.count(kPaper, {2, 2, 8, 8}), 36) << "the inside is left alone";
    EXPECT_EQ(canvas.box_not(kPaper), (RECT{0, 0, 10, 10}));
}

// Outer ring: top/left then bottom/right (which owns the top-right and bottom-left corners);
// inner ring one pixel in.
INSTANTIATE_TEST_SUITE_P(Kinds, Edge,
                         ::testing::Values(EdgeCase{"raised",
                                                    EDGE_RAISED,
                                                    {{0, 0, kLight},
                                                     {5, 0, kLight},
                                                     {0, 5, kLight},
                                                     {9, 0, kBlack},
                                                     {0, 9, kBlack},
                                                     {9, 9, kBlack},
                                                     {5, 9, kBlack},
                                                     {1, 1, kWhite},
                                                     {5, 1, kWhite},
                                                     {8, 1, kShadow},
                                                     {8, 8, kShadow},
                                                     {1, 8, kShadow}}},
                                           EdgeCase{"sunken",
                                                    EDGE_SUNKEN,
                                                    {{0, 0, kShadow},
                                                     {5, 0, kShadow},
                                                     {9, 0, kWhite},
                                                     {9, 9, kWhite},
                                                     {0, 9, kWhite},
                                                     {1, 1, kBlack},
                                                     {1, 5, kBlack},
                                                     {8, 1, kLight},
                                                     {8, 8, kLight},
                                                     {5, 8, kLight}}}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST_F(GdiTest, DrawEdgeAdjustsAndFillsTheMiddleWhenAsked) {
    Canvas canvas(12, 12);
    ScopedDc dc(canvas);
    RECT rect{0, 0, 10, 10};
    DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_MIDDLE);
    // BF_ADJUST moves each side in by the two rings, which leaves the area that BF_MIDDLE fills.
    EXPECT_EQ(rect, (RECT{2, 2, 8, 8}));
    EXPECT_EQ(canvas.count(GetSysColor(COLOR_BTNFACE), {2, 2, 8, 8}), 36);
}

TEST_F(GdiTest, DrawEdgeDrawsOnlyTheSidesAsked) {
    Canvas canvas(12, 12);
    {
        ScopedDc dc(canvas);
        RECT rect{0, 0, 10, 10};
        DrawEdge(dc, &rect, EDGE_SUNKEN, BF_TOP | BF_LEFT);
    }
    // The box ends at 9 and not 10: the top and left sides stop one pixel short, because the far
    // corners belong to the right and bottom sides, which are not drawn here.
    EXPECT_EQ(canvas.box_not(kPaper), (RECT{0, 0, 9, 9}));
    // From (2, 2) to the rectangle's far corner, 8 x 8 = 64 pixels stay paper, so neither ring
    // left anything of its right or bottom side.
    EXPECT_EQ(canvas.count(kPaper, {2, 2, 10, 10}), 64);
}

TEST_F(GdiTest, FrameRectDrawsAOnePixelBorder) {
    Canvas canvas(10, 10);
    HBRUSH brush = CreateSolidBrush(kBlack);
    {
        ScopedDc dc(canvas);
        RECT const rect{1, 2, 8, 9};
        ASSERT_TRUE(FrameRect(dc, &rect, brush));
    }
    // The rectangle is 7 x 7: two full rows of 7 and two columns of 5 without their corners make
    // 24, which with the 25 inside gives all 49 pixels.
    EXPECT_EQ(canvas.count(kBlack, {1, 2, 8, 9}), 2 * 7 + 2 * 5);
    EXPECT_EQ(canvas.count(kPaper, {2, 3, 7, 8}), 25);
    EXPECT_EQ(canvas.box_not(kPaper), (RECT{1, 2, 8, 9}));
    DeleteObject(brush);
}

// The frame inverts what is under its dots, so the first drawing turns white pixels black and the
// second turns the same ones back.
TEST_F(GdiTest, FocusFrameIsDottedAndDrawingItTwiceRemovesIt) {
    Canvas canvas(12, 12, kWhite);
    ScopedDc dc(canvas);
    RECT const rect{1, 1, 11, 9};
    ASSERT_TRUE(DrawFocusRect(dc, &rect));
    for (int x = 1; x < 11; ++x) {
        // A dot lies where x + y is even. The 1 is the row, so the dots of the top side are at x =
        // 1, 3, 5, 7 and 9.
        COLORREF const expected = (x + 1) % 2 == 0 ? kBlack : kWhite;
        EXPECT_EQ(canvas.at(x, 1), expected) << "top at " << x;
    }
    // The frame is 10 x 8, so its outline has 2 * 10 + 2 * 6 = 32 pixels.
    EXPECT_EQ(canvas.count(kBlack, {1, 1, 11, 9}), 16);  // half of the 32 frame pixels
    // The 8 x 6 pixels inside stay white.
    EXPECT_EQ(canvas.count(kWhite, {2, 2, 10, 8}), 48);
    ASSERT_TRUE(DrawFocusRect(dc, &rect));
    // The box is empty when no pixel differs from white, so this covers the whole canvas and not
    // just the frame.
    EXPECT_FALSE(canvas.box_not(kWhite));
}

}  // namespace
