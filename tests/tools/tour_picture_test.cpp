/*
 * Draws the tour from one start square as PNG and as SVG and checks both against positions and
 * colours worked out separately. PNG tests go through the command, read the file back with cairo
 * and sample pixels; SVG tests call TourSvg and pick elements out of the text with regular
 * expressions. Expected places come from the fixture's path and geometry. That geometry is for the
 * default side, so only pictures of that side may be compared with it.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/colour_ramp.h"
#include "tests/tools/temp_folder.h"
#include "tools/picture_geometry.h"
#include "tools/svg_canvas.h"
#include "tools/tour_commands.h"
#include "tools/tour_picture.h"

// Lets GoogleTest print a colour when a comparison fails. It stands outside the unnamed namespace
// so that argument-dependent lookup finds it beside the type. The int conversions matter: an 8-bit
// channel would otherwise be streamed as a character.
void PrintTo(const PictureColour& colour, std::ostream* pOut) {
    *pOut << "rgb(" << int{colour.r} << ", " << int{colour.g} << ", " << int{colour.b} << ")";
}

namespace {

constexpr int kStart = 19;

// Takes the expected colour from the engine's own ramp, so the pictures are held to the colours
// the engine gives for the same move.
PictureColour MoveColour(int nMove) {
    return ColourOfColorref(TourColour(nMove));
}

std::string Hex(PictureColour colour) {
    // Exactly enough for the hash sign, six digits and the terminator. The digits are lower case,
    // and the SVG tests compare them as text.
    char aBuffer[8];
    std::snprintf(aBuffer, sizeof aBuffer, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return aBuffer;
}

double DistanceToSegment(PicturePoint p, PicturePoint a, PicturePoint b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // Projects p onto the line and clamps to the segment's ends. With a = (0, 0), b = (10, 0) and
    // p = (13, 4), t is 1.3, clamped to 1, and the distance is that to b, 5. The ends must differ,
    // or this divides zero by zero.
    const double t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

PicturePoint Midpoint(PicturePoint a, PicturePoint b) {
    return {0.5 * (a.x + b.x), 0.5 * (a.y + b.y)};
}

// Centre of the pixel that holds p.
PicturePoint PixelCentre(PicturePoint p) {
    return {std::floor(p.x) + 0.5, std::floor(p.y) + 0.5};
}

struct SurfaceDestroy {
    void operator()(cairo_surface_t* pSurface) const { cairo_surface_destroy(pSurface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

// Reads one pixel of an image surface with four bytes a pixel. Each pixel is a native-endian word
// with red in bits 16 to 23, so shifting the word works on either byte order where indexing bytes
// would not. Alpha is dropped. Nothing checks the range: p must lie inside the surface.
PictureColour PixelAt(cairo_surface_t* pSurface, PicturePoint p) {
    const int x = static_cast<int>(std::floor(p.x));
    const int y = static_cast<int>(std::floor(p.y));
    const unsigned char* pRow = cairo_image_surface_get_data(pSurface) +
                                std::ptrdiff_t(y) * cairo_image_surface_get_stride(pSurface);
    std::uint32_t nPixel = 0;
    std::memcpy(&nPixel, pRow + std::ptrdiff_t(4) * x, sizeof nPixel);
    return {static_cast<std::uint8_t>(nPixel >> 16), static_cast<std::uint8_t>(nPixel >> 8),
            static_cast<std::uint8_t>(nPixel)};
}

class TourPictureTest : public testing::Test {
protected:
    // Runs once before the suite's first test; the tests then share the path and only read it.
    static void SetUpTestSuite() { s_path = TourFrom(kStart); }

    // Moves count from 1 to 64 while the path is indexed from 0, so nMove = 0 would read before
    // its start.
    PicturePoint Centre(int nMove) const { return SquareCentre(m_geometry, s_path[nMove - 1]); }

    // Draws the tour into a PNG file through the command and reads the file back.
    SurfacePtr PngOfSide(int nSide) const {
        // Calls within one test overwrite the same file. Surfaces returned earlier keep their
        // pixels, because cairo has already decoded them into memory.
        const std::string sFile = (m_folder.Path() / "tour.png").string();
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunTourCommand({TourMode::kPng, kStart, sFile, nSide}, out, err), 0) << err.str();
        EXPECT_EQ(out.str(), "");
        SurfacePtr pSurface(cairo_image_surface_create_from_png(sFile.c_str()));
        // On failure cairo returns an error surface rather than null, so the status has to be
        // asked for.
        EXPECT_EQ(cairo_surface_status(pSurface.get()), CAIRO_STATUS_SUCCESS);
        return pSurface;
    }

    // True when nothing drawn after the segment that ends on move nMove can touch the pixel
    // whose centre is p: later segments, the nodes and the start and end markers.
    bool ClearAfterSegment(PicturePoint p, int nMove) const {
        const PictureGeometry& g = m_geometry;
        // A pixel's corners lie about 0.71 from its centre; a reach of 1 covers them with a little
        // to spare.
        const double dPixelReach = 1.0;
        for (int nLater = nMove + 1; nLater <= kSquareCount; ++nLater) {
            if (DistanceToSegment(p, Centre(nLater - 1), Centre(nLater)) <=
                g.dPathWidth / 2 + dPixelReach) {
                return false;
            }
        }
        // The farthest that any marker extends from its square's centre. The end marker is a
        // square, so its corners count, at the square root of 2 times its outer half side. The
        // loop below applies this largest reach to every node, which may pass over a usable pixel
        // but keeps the test on the cautious side.
        const double dMarkerReach =
            std::max({g.dNodeRadius + g.dNodeRingWidth / 2,
                      g.dStartRingRadius + g.dStartRingWidth / 2,
                      std::sqrt(2.0) * (g.dEndHalfSide + g.dEndBorderWidth / 2)}) +
            dPixelReach;
        for (int nNode = 1; nNode <= kSquareCount; ++nNode) {
            if (std::hypot(p.x - Centre(nNode).x, p.y - Centre(nNode).y) <= dMarkerReach) {
                return false;
            }
        }
        return true;
    }

    static TourPath s_path;
    PictureGeometry m_geometry = PictureGeometryOfSide(kDefaultPictureSide);
    CTempFolder m_folder;
};

TourPath TourPictureTest::s_path;

TEST_F(TourPictureTest, PngHasTheRequestedSize) {
    for (int nSide : {kMinPictureSide, 300, 511, kDefaultPictureSide, 1000}) {
        const SurfacePtr pSurface = PngOfSide(nSide);
        EXPECT_EQ(cairo_image_surface_get_width(pSurface.get()), nSide);
        EXPECT_EQ(cairo_image_surface_get_height(pSurface.get()), nSide);
    }
}

TEST_F(TourPictureTest, PngMarksTheStartAndTheEnd) {
    const SurfacePtr pSurface = PngOfSide(kDefaultPictureSide);
    const PictureGeometry& g = m_geometry;
    const PicturePoint start = Centre(1);
    const PicturePoint end = Centre(kSquareCount);
    // On the ring around the start, left of its centre.
    EXPECT_EQ(PixelAt(pSurface.get(), {start.x - g.dStartRingRadius, start.y}), MoveColour(1));
    // On the end square's left border, and inside its top left corner, where a disc would not
    // reach.
    EXPECT_EQ(PixelAt(pSurface.get(), {end.x - g.dEndHalfSide, end.y}), MoveColour(64));
    const double dInside = 0.9 * (g.dEndHalfSide - g.dEndBorderWidth / 2);
    // Makes sure the sampled point tells a square from a disc. If the inner half side were 10, the
    // point would be 9 left and 9 up, 12.7 from the centre, and that must exceed the node disc's
    // outer radius.
    ASSERT_GT(std::sqrt(2.0) * dInside, g.dNodeRadius + g.dNodeRingWidth / 2);
    EXPECT_EQ(PixelAt(pSurface.get(), {end.x - dInside, end.y - dInside}), kNodeFill);
}

TEST_F(TourPictureTest, PngSegmentsTakeTheColourOfTheMoveTheyEndOn) {
    const SurfacePtr pSurface = PngOfSide(kDefaultPictureSide);
    std::set<int> checkedMoves;
    for (int nMove = 2; nMove <= kSquareCount; ++nMove) {
        const PicturePoint p = PixelCentre(Midpoint(Centre(nMove - 1), Centre(nMove)));
        // The pixel lies wholly inside the segment's stroke.
        ASSERT_LE(DistanceToSegment(p, Centre(nMove - 1), Centre(nMove)),
                  m_geometry.dPathWidth / 2 - std::sqrt(0.5));
        // Segments cross, so a midpoint that a later segment or a marker may cover is passed over
        // instead of failing.
        if (ClearAfterSegment(p, nMove)) {
            EXPECT_EQ(PixelAt(pSurface.get(), p), MoveColour(nMove)) << "move " << nMove;
            checkedMoves.insert(nMove);
        }
    }
    // Keeps the test from passing with every move skipped. Move 64 has no later segment, so only
    // the markers could rule its midpoint out.
    EXPECT_TRUE(checkedMoves.count(kSquareCount)) << "the last segment is drawn over everything";
}

TEST_F(TourPictureTest, PngBoardHasA1Dark) {
    const SurfacePtr pSurface = PngOfSide(kDefaultPictureSide);
    struct CornerCase {
        int nSquare;
        double dx, dy;  // towards the board's corner, from the square's centre
        PictureColour expected;
    };
    // Two pixels short of the cell's outer corner. Segments join square centres and so stay at
    // least half a cell, less their stroke, inside the board's edge; they cannot reach this point.
    // Since y grows downwards, square 0 uses (-h, h), its bottom left.
    const double h = 0.5 * m_geometry.nCell - 2;
    const CornerCase aCases[] = {
        {0, -h, h, kDarkSquare},
        {7, h, h, kLightSquare},
        {56, -h, -h, kLightSquare},
        {63, h, -h, kDarkSquare},
    };
    for (const CornerCase& c : aCases) {
        const PicturePoint centre = SquareCentre(m_geometry, c.nSquare);
        EXPECT_EQ(PixelAt(pSurface.get(), {centre.x + c.dx, centre.y + c.dy}), c.expected)
            << "square " << c.nSquare;
    }
}

// Each match holds iterators into sText, so the string must outlive the result. Callers keep the
// SVG in a named variable; passing a temporary would leave the matches dangling.
std::vector<std::smatch> Matches(const std::string& sText, const std::regex& pattern) {
    return {std::sregex_iterator(sText.begin(), sText.end(), pattern), std::sregex_iterator()};
}

TEST_F(TourPictureTest, SvgIsWellFormedXml) {
    const std::filesystem::path file = m_folder.Path() / "tour.svg";
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // xmllint opens it. The test needs xmllint on the search path.
    std::ofstream(file) << TourSvg(s_path, kDefaultPictureSide);
    EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "'").c_str()), 0);
}

TEST_F(TourPictureTest, SvgHasTheRequestedSize) {
    const std::string sSvg = TourSvg(s_path, 777);
    EXPECT_NE(sSvg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                        "width=\"777\" height=\"777\" viewBox=\"0 0 777 777\""),
              std::string::npos);
}

TEST_F(TourPictureTest, SvgHoldsTheSegmentsOfTheTourInTheirColours) {
    const std::string sSvg = TourSvg(s_path, kDefaultPictureSide);
    const std::vector<std::smatch> lines =
        Matches(sSvg, std::regex("<line class=\"move\" x1=\"([^\"]*)\" y1=\"([^\"]*)\" "
                                 "x2=\"([^\"]*)\" y2=\"([^\"]*)\" stroke=\"([^\"]*)\""));
    ASSERT_EQ(lines.size(), 63u);
    for (int nMove = 2; nMove <= kSquareCount; ++nMove) {
        // Move 2 is the first segment, at index 0, so the elements must also stand in tour order.
        // SVG paints in document order, which puts later segments on top.
        const std::smatch& line = lines[nMove - 2];
        EXPECT_NEAR(std::stod(line[1]), Centre(nMove - 1).x, 0.01) << "move " << nMove;
        EXPECT_NEAR(std::stod(line[2]), Centre(nMove - 1).y, 0.01) << "move " << nMove;
        EXPECT_NEAR(std::stod(line[3]), Centre(nMove).x, 0.01) << "move " << nMove;
        EXPECT_NEAR(std::stod(line[4]), Centre(nMove).y, 0.01) << "move " << nMove;
        EXPECT_EQ(line[5], Hex(MoveColour(nMove))) << "move " << nMove;
    }
}

TEST_F(TourPictureTest, SvgHoldsEachMoveNumberOnceInItsSquare) {
    const std::string sSvg = TourSvg(s_path, kDefaultPictureSide);
    const std::vector<std::smatch> numbers = Matches(
        sSvg, std::regex("<text class=\"number\" x=\"([^\"]*)\" y=\"([^\"]*)\"[^>]*>([^<]*)<"));
    ASSERT_EQ(numbers.size(), 64u);
    std::set<int> seen;
    for (const std::smatch& number : numbers) {
        const int nMove = std::stoi(number[3]);
        // Must stop the test on a bad number, because the number indexes the path below. With 64
        // elements, this range and no duplicates, each move appears exactly once.
        ASSERT_TRUE(1 <= nMove && nMove <= kSquareCount) << number[3];
        EXPECT_TRUE(seen.insert(nMove).second) << "twice: " << nMove;
        const PicturePoint corner = SquareCorner(m_geometry, s_path[nMove - 1]);
        EXPECT_NEAR(std::stod(number[1]), Centre(nMove).x, 0.01) << "move " << nMove;
        const double y = std::stod(number[2]);
        // The y of an SVG text is its baseline, not its middle, so it is only required to fall
        // within the square's cell.
        EXPECT_TRUE(corner.y < y && y < corner.y + m_geometry.nCell) << "move " << nMove;
    }
}

TEST_F(TourPictureTest, SvgLabelsTheFilesAndRanksOnBothSides) {
    const std::string sSvg = TourSvg(s_path, kDefaultPictureSide);
    const std::vector<std::smatch> labels = Matches(
        sSvg, std::regex("<text class=\"label\" x=\"([^\"]*)\" y=\"([^\"]*)\"[^>]*>([^<]*)<"));
    ASSERT_EQ(labels.size(), 32u);
    std::multiset<std::string> texts;
    for (const std::smatch& label : labels) {
        const std::string sText = label[3];
        texts.insert(sText);
        const double x = std::stod(label[1]);
        const double y = std::stod(label[2]);
        const bool bFile = 'a' <= sText[0] && sText[0] <= 'h';
        // A file letter stands over its file, a rank number beside its rank, outside the board.
        const PicturePoint square =
            SquareCentre(m_geometry, bFile ? sText[0] - 'a' : kBoardSize * (sText[0] - '1'));
        // A rank number's baseline lies 0.36 of the label size below the rank's middle, which is
        // taken off here before comparing.
        const double dAlong = bFile ? x : y - 0.36 * m_geometry.dLabelSize;
        const double dAcross = bFile ? y : x;
        EXPECT_NEAR(dAlong, bFile ? square.x : square.y, 0.01) << sText;
        EXPECT_TRUE(dAcross < m_geometry.nOrigin ||
                    dAcross > m_geometry.nOrigin + kBoardSize * m_geometry.nCell)
            << sText;
    }
    for (const char* szLabel :
         {"a", "b", "c", "d", "e", "f", "g", "h", "1", "2", "3", "4", "5", "6", "7", "8"}) {
        EXPECT_EQ(texts.count(szLabel), 2u) << szLabel;
    }
}

TEST_F(TourPictureTest, SvgMarksTheStartAndTheEnd) {
    const std::string sSvg = TourSvg(s_path, kDefaultPictureSide);
    const std::vector<std::smatch> starts =
        Matches(sSvg, std::regex("<circle class=\"start\" cx=\"([^\"]*)\" cy=\"([^\"]*)\"[^>]*"
                                 "stroke=\"([^\"]*)\""));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(std::stod(starts[0][1]), Centre(1).x, 0.01);
    EXPECT_NEAR(std::stod(starts[0][2]), Centre(1).y, 0.01);
    EXPECT_EQ(starts[0][3], Hex(MoveColour(1)));

    const std::vector<std::smatch> ends =
        Matches(sSvg, std::regex("<rect class=\"end\" x=\"([^\"]*)\" y=\"([^\"]*)\"[^>]*"
                                 "stroke=\"([^\"]*)\""));
    ASSERT_EQ(ends.size(), 1u);
    // A rect is placed by its top left corner, hence half a side off the centre.
    EXPECT_NEAR(std::stod(ends[0][1]), Centre(64).x - m_geometry.dEndHalfSide, 0.01);
    EXPECT_NEAR(std::stod(ends[0][2]), Centre(64).y - m_geometry.dEndHalfSide, 0.01);
    EXPECT_EQ(ends[0][3], Hex(MoveColour(64)));
}

TEST(SvgCanvas, EscapesTextAndAttributes) {
    CSvgCanvas canvas(10, 10);
    // Covers both places where text enters the document, the class attribute and the element's
    // content. An ampersand must be escaped before the other characters, or once only, since
    // otherwise the one in &lt; would be escaped again.
    canvas.Text("a&b", {1, 2}, 3, "<\"x\" & y>", kPictureInk);
    const std::string sSvg = canvas.Document();
    EXPECT_NE(sSvg.find("class=\"a&amp;b\""), std::string::npos) << sSvg;
    EXPECT_NE(sSvg.find(">&lt;&quot;x&quot; &amp; y&gt;</text>"), std::string::npos) << sSvg;
}

TEST(PictureGeometry, TheBoardAndItsLabelsFitEverySide) {
    for (int nSide : {kMinPictureSide, kMinPictureSide + 1, 300, 511, kDefaultPictureSide, 1000,
                      kMaxPictureSide - 1, kMaxPictureSide}) {
        const PictureGeometry g = PictureGeometryOfSide(nSide);
        const int nFarMargin = nSide - g.nOrigin - kBoardSize * g.nCell;
        // The board takes eight whole cells, an even number of pixels, so an odd side leaves an
        // odd remainder and the far margin gets the extra pixel. Side 300 must have equal margins,
        // side 511 a far margin one larger.
        EXPECT_TRUE(nFarMargin == g.nOrigin || nFarMargin == g.nOrigin + 1) << nSide;
        // Room for a label in each margin.
        EXPECT_GE(g.nOrigin, g.dLabelSize) << nSide;
        // The markers stay inside their square.
        EXPECT_LT(g.dStartRingRadius + g.dStartRingWidth / 2, 0.5 * g.nCell) << nSide;
        EXPECT_LT(g.dEndHalfSide + g.dEndBorderWidth / 2, 0.5 * g.nCell) << nSide;
        // The node's disc ends inside the ring's inner edge, leaving a visible gap at the start
        // square.
        EXPECT_LT(g.dNodeRadius + g.dNodeRingWidth / 2, g.dStartRingRadius - g.dStartRingWidth / 2)
            << nSide;
    }
}

}  // namespace
