// Drawing on a scaled backing store: a one-pixel line has one width wherever it lies, neighbouring
// fills share their edges, and the focus frame's dots are a line wide.
#include "tests/platform/gdi/canvas.h"

namespace gdi_test {
namespace {

// Draws through a context on a canvas of logical size and checks the result in device pixels, once
// for each scale in kScales. The tests pass logical coordinates to the drawing calls, then read
// the canvas back with positions converted by platform::device_edge or with its device width and
// height. Each case carries the line width it expects, so the tests compare against a fixed number
// and not against a second scaling calculation.
constexpr COLORREF kInk = RGB(200, 0, 0);
constexpr COLORREF kOther = RGB(0, 0, 200);

struct ScaleCase {
    // Becomes part of the test's name, so it keeps to letters, digits and underscores: x1_25, not
    // x1.25.
    char const* name;
    double scale;
    // Width in device pixels expected of a one-pixel line. In kScales it is the scale rounded
    // down: 1.25 and 1.5 give 1.
    int line;
};

void PrintTo(ScaleCase const& c, std::ostream* out) {
    *out << c.name;
}

class ScaledDrawingTest : public GdiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaledDrawingTest, AOnePixelLineHasOneWidthWhereverItLies) {
    Canvas canvas(60, 60, kPaper, GetParam().scale);
    {
        ScopedDc dc(canvas);
        // The i % 3 makes the gaps uneven, so at a fractional scale the lines fall on different
        // fractions of a device pixel. The vertical ones stand at x = 1, 6, 11, 13 and so on up to
        // 47.
        for (int i = 0; i < 12; ++i) {
            ASSERT_TRUE(platform::gdi::draw_line(dc, {1 + 4 * i + (i % 3), 2},
                                                 {1 + 4 * i + (i % 3), 10}, kInk));
            ASSERT_TRUE(platform::gdi::draw_line(dc, {2, 12 + 4 * i + (i % 3)},
                                                 {10, 12 + 4 * i + (i % 3)}, kInk));
        }
    }
    int const device_row = platform::device_edge(6, GetParam().scale);
    // Logical column 6 is also where the vertical line for i = 1 stands (1 + 4 + 1), so the scan
    // down it first meets that line lengthwise.
    int const device_column = platform::device_edge(6, GetParam().scale);
    // Runs of ink along one row (across the vertical lines) and one column (the horizontal ones).
    auto runs = [&](bool across) {
        std::vector<int> widths;
        int run = 0;
        int const length = across ? canvas.width() : canvas.height();
        for (int i = 0; i < length; ++i) {
            bool const ink =
                (across ? canvas.at(i, device_row) : canvas.at(device_column, i)) == kInk;
            if (ink) {
                ++run;
            } else if (run > 0) {
                // A run is stored when a pixel of another colour follows it. The last horizontal
                // line is at y = 58 of 60, so paper still comes after it.
                widths.push_back(run);
                run = 0;
            }
        }
        return widths;
    };
    EXPECT_EQ(runs(true), std::vector<int>(12, GetParam().line)) << "vertical lines";
    std::vector<int> horizontal = runs(false);
    ASSERT_FALSE(horizontal.empty());
    horizontal.erase(horizontal.begin());  // the first run crosses the vertical lines' ends
    EXPECT_EQ(horizontal, std::vector<int>(12, GetParam().line)) << "horizontal lines";
}

TEST_P(ScaledDrawingTest, NeighbouringFillsShareTheirEdges) {
    Canvas canvas(39, 4, kPaper, GetParam().scale);  // as wide as the ten fills
    HBRUSH const ink = CreateSolidBrush(kInk);
    HBRUSH const other = CreateSolidBrush(kOther);
    {
        ScopedDc dc(canvas);
        LONG left = 0;
        for (LONG const width : {3, 1, 4, 1, 5, 9, 2, 6, 5, 3}) {
            RECT const r{left, 0, left + width, 4};
            // The colour follows the parity of the left edge: 0 is ink, 3 other, 4 and 8 ink, 9
            // other.
            FillRect(dc, &r, left % 2 == 0 ? ink : other);
            left += width;
        }
    }
    DeleteObject(ink);
    DeleteObject(other);
    // Paper left anywhere would be a gap between two fills, or at the canvas's end.
    EXPECT_EQ(canvas.count(kPaper, {0, 0, canvas.width(), canvas.height()}), 0);
    // The two colours must add up to the whole canvas, so a blended pixel on a shared edge fails
    // too.
    EXPECT_EQ(canvas.count(kInk, {0, 0, canvas.width(), canvas.height()}) +
                  canvas.count(kOther, {0, 0, canvas.width(), canvas.height()}),
              canvas.width() * canvas.height());
}

TEST_P(ScaledDrawingTest, TheFocusFramesDotsAreALineWide) {
    double const scale = GetParam().scale;
    int const t = GetParam().line;
    Canvas canvas(20, 20, RGB(0, 0, 0), scale);
    {
        ScopedDc dc(canvas);
        RECT const frame{2, 2, 18, 18};
        ASSERT_TRUE(DrawFocusRect(dc, &frame));
    }
    RECT const d{platform::device_edge(2, scale), platform::device_edge(2, scale),
                 platform::device_edge(18, scale), platform::device_edge(18, scale)};
    for (LONG y = d.top; y < d.top + t; ++y) {
        for (LONG x = d.left; x < d.right; ++x) {
            // Dots are squares of t device pixels, counted from the canvas's origin. At x2 the
            // frame starts at 4: x = 4 and 5 give 2 + 2, even and white; x = 6 and 7 give 3 + 2,
            // odd and black.
            bool const dot = ((x / t + y / t) & 1) == 0;
            EXPECT_EQ(canvas.at(x, y), dot ? RGB(255, 255, 255) : RGB(0, 0, 0)) << x << "," << y;
        }
    }
    // Left and top are equal, so this pixel has even parity and would be white if the pattern went
    // on inside the frame.
    EXPECT_EQ(canvas.at(d.left + t, d.top + t), RGB(0, 0, 0)) << "the inside is untouched";
    EXPECT_EQ(canvas.at(d.left + t + 1, d.top + 2 * t), RGB(0, 0, 0));
}

ScaleCase const kScales[] = {
    {"x1", 1.0, 1}, {"x1_25", 1.25, 1}, {"x1_5", 1.5, 1}, {"x2", 2.0, 2}, {"x3", 3.0, 3}};

INSTANTIATE_TEST_SUITE_P(Scales, ScaledDrawingTest, ::testing::ValuesIn(kScales),
                         [](auto const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gdi_test
