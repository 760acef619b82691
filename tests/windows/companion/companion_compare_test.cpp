// Compares what sautelon-tour.exe gave under Wine for each case of cases.txt (run by
// wine_companion.sh) with what this build's sautelon-tour gives: the same exit code, standard
// output and standard error byte for byte, the same files; PNG pictures alike but for the
// rasterising of the digits and letters, within the bounds below.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/board.h"
#include "tests/tools/temp_folder.h"
#include "tests/tools/tool_run.h"
#include "tools/picture_geometry.h"

namespace {

namespace fs = std::filesystem;

// The bounds, measured at sides 256, 512 and 1000 (most difference outside the text 36..53,
// 1.6..5.3 % of those pixels over 16, 3.9..8.6 % of the text's pixels over 40), with a margin.
// Outside the text both antialias the same shapes, Cairo on its own sample grid, the Windows
// build by averaging 8 x 8 samples of polygons whose corners fall on an eighth of a pixel: the
// edges differ a little, nothing else does.
constexpr int kMostShapeDifference = 64;
constexpr int kEdgeDifference = 16;
constexpr double kEdgeShareBound = 0.08;
// In the text (the node discs' insides, the margin's labels) the glyphs are hinted at the
// picture's size by FreeType for Cairo and drawn eight times larger by GDI: the share of the
// text's pixels that may differ by more than kTextDifference.
constexpr int kTextDifference = 40;
constexpr double kTextShareBound = 0.12;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

const char* Variable(const char* szName) {
    const char* szValue = std::getenv(szName);
    return szValue ? szValue : "";
}

struct Case {
    std::string sName;
    std::vector<std::string> args;  // a leading "@" stands for the case's folder
};

std::vector<Case> ReadCases(const fs::path& file) {
    std::vector<Case> cases;
    std::ifstream in(file);
    for (std::string sLine; std::getline(in, sLine);) {
        Case c;
        std::size_t nStart = 0;
        for (std::size_t nTab = sLine.find('\t');; nTab = sLine.find('\t', nStart)) {
            const std::string sField = sLine.substr(nStart, nTab - nStart);
            (c.sName.empty() ? c.sName : c.args.emplace_back()) = sField;
            if (nTab == std::string::npos) {
                break;
            }
            nStart = nTab + 1;
        }
        if (!c.sName.empty()) {
            cases.push_back(std::move(c));
        }
    }
    return cases;
}

struct SurfaceDestroy {
    void operator()(cairo_surface_t* pSurface) const { cairo_surface_destroy(pSurface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

cairo_status_t ReadBytes(void* pClosure, unsigned char* pData, unsigned int nLength) {
    std::string_view& rest = *static_cast<std::string_view*>(pClosure);
    if (rest.size() < nLength) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(pData, rest.data(), nLength);
    rest.remove_prefix(nLength);
    return CAIRO_STATUS_SUCCESS;
}

Surface DecodePng(std::string_view bytes) {
    Surface surface(cairo_image_surface_create_from_png_stream(ReadBytes, &bytes));
    EXPECT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
    return surface;
}

int ChannelDifference(cairo_surface_t* a, cairo_surface_t* b, int x, int y) {
    std::uint32_t nA = 0;
    std::uint32_t nB = 0;
    const std::ptrdiff_t nOffset =
        std::ptrdiff_t(y) * cairo_image_surface_get_stride(a) + std::ptrdiff_t(4) * x;
    std::memcpy(&nA, cairo_image_surface_get_data(a) + nOffset, sizeof nA);
    std::memcpy(&nB, cairo_image_surface_get_data(b) + nOffset, sizeof nB);
    int nMost = 0;
    for (int nShift : {0, 8, 16}) {
        nMost = std::max(nMost, std::abs(int((nA >> nShift) & 0xff) - int((nB >> nShift) & 0xff)));
    }
    return nMost;
}

// Where the picture of side nSide has text: inside a node's ring, or in the margin.
bool InText(const PictureGeometry& geometry, int x, int y) {
    const PicturePoint p{x + 0.5, y + 0.5};
    const double dBoardEnd = geometry.nOrigin + kBoardSize * geometry.nCell;
    const double dMargin = 1;
    if (p.x < geometry.nOrigin - dMargin || p.y < geometry.nOrigin - dMargin ||
        p.x > dBoardEnd + dMargin || p.y > dBoardEnd + dMargin) {
        return true;
    }
    const double dInside = geometry.dNodeRadius - 0.5 * geometry.dNodeRingWidth - 1;
    for (int s = 0; s < kSquareCount; ++s) {
        const PicturePoint centre = SquareCentre(geometry, s);
        if (std::hypot(p.x - centre.x, p.y - centre.y) < dInside) {
            return true;
        }
    }
    return false;
}

// How far apart two pictures are, outside the text and in it.
struct PngComparison {
    int nMostShapeDifference = 0;
    double dShapeShareOver = 0;  // of the other pixels, those over kEdgeDifference
    double dTextShareOver = 0;   // of the text's pixels, those over kTextDifference
};

PngComparison ComparePng(std::string_view windows, std::string_view linux) {
    const Surface a = DecodePng(windows);
    const Surface b = DecodePng(linux);
    const int nSide = cairo_image_surface_get_width(b.get());
    EXPECT_EQ(cairo_image_surface_get_width(a.get()), nSide);
    EXPECT_EQ(cairo_image_surface_get_height(a.get()), cairo_image_surface_get_height(b.get()));
    if (cairo_image_surface_get_width(a.get()) != nSide) {
        return {255, 1};
    }
    const PictureGeometry geometry = PictureGeometryOfSide(nSide);
    PngComparison comparison;
    long nText = 0;
    long nTextOver = 0;
    long nShapeOver = 0;
    for (int y = 0; y < nSide; ++y) {
        for (int x = 0; x < nSide; ++x) {
            const int nDifference = ChannelDifference(a.get(), b.get(), x, y);
            if (InText(geometry, x, y)) {
                ++nText;
                nTextOver += nDifference > kTextDifference ? 1 : 0;
            } else {
                comparison.nMostShapeDifference =
                    std::max(comparison.nMostShapeDifference, nDifference);
                nShapeOver += nDifference > kEdgeDifference ? 1 : 0;
            }
        }
    }
    comparison.dTextShareOver = double(nTextOver) / double(std::max(nText, 1L));
    comparison.dShapeShareOver =
        double(nShapeOver) / double(std::max(long(nSide) * nSide - nText, 1L));
    return comparison;
}

bool IsPng(std::string_view bytes) {
    return bytes.starts_with(kPngSignature);
}

// The same bytes, or for two PNG files, the same picture within the bounds.
void ExpectAlike(const std::string& sWindows, const std::string& sLinux, const std::string& sWhat) {
    if (!IsPng(sLinux)) {
        EXPECT_EQ(sWindows, sLinux) << sWhat;
        return;
    }
    ASSERT_TRUE(IsPng(sWindows)) << sWhat << " is no PNG file on Windows";
    const PngComparison comparison = ComparePng(sWindows, sLinux);
    std::cout << sWhat << ": most difference outside the text " << comparison.nMostShapeDifference
              << ", pixels over " << kEdgeDifference << " there "
              << 100 * comparison.dShapeShareOver << "%, text pixels over " << kTextDifference
              << " " << 100 * comparison.dTextShareOver << "%\n";
    EXPECT_LE(comparison.nMostShapeDifference, kMostShapeDifference) << sWhat;
    EXPECT_LE(comparison.dShapeShareOver, kEdgeShareBound) << sWhat;
    EXPECT_LE(comparison.dTextShareOver, kTextShareBound) << sWhat;
}

std::vector<std::string> InFolder(std::vector<std::string> args, const fs::path& folder) {
    for (std::string& sArg : args) {
        if (sArg.starts_with('@')) {
            sArg = folder.string() + sArg.substr(1);
        }
    }
    return args;
}

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class CompanionCompare : public testing::TestWithParam<std::string> {};

TEST_P(CompanionCompare, EveryCaseGivesWhatTheLinuxBuildGives) {
    const fs::path results = fs::path(Variable("SAUTELON_COMPANION_RESULTS")) / GetParam();
    const std::vector<Case> cases = ReadCases(Variable("SAUTELON_COMPANION_CASES"));
    ASSERT_FALSE(cases.empty()) << "SAUTELON_COMPANION_CASES names no cases";
    for (const Case& c : cases) {
        const fs::path base = results / c.sName;
        const CTempFolder folder;
        const ToolRun linux = RunTool(InFolder(c.args, folder.Path()));
        const std::string sWhat = GetParam() + " " + c.sName;
        EXPECT_EQ(ReadFile(base.string() + ".status"), std::to_string(linux.nExitCode) + "\n")
            << sWhat;
        ExpectAlike(ReadFile(base.string() + ".out"), linux.sOut, sWhat + " output");
        EXPECT_EQ(ReadFile(base.string() + ".err"), linux.sErr) << sWhat;
        ASSERT_EQ(FileNames(base), FileNames(folder.Path())) << sWhat;
        for (const std::string& sName : FileNames(folder.Path())) {
            std::string sFileWhat = sWhat;
            sFileWhat += " ";
            sFileWhat += sName;
            ExpectAlike(ReadFile(base / sName), ReadFile(folder.Path() / sName), sFileWhat);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Architectures, CompanionCompare, testing::Values("i686", "x86_64"));

}  // namespace
