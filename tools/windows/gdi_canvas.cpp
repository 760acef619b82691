/*
 * Turns shapes into GDI polygon fills and text into TextOutW calls. Rectangle, Circle and Line
 * build contours in picture pixels; Fill maps their points through Device to the band's pixels and
 * fills them with a solid brush. The constructor sets the device context's fill mode, text
 * alignment and null pen, and the drawing calls rely on finding them so. Brushes and fonts live
 * for one call, held by CSelected.
 */
#include "tools/windows/gdi_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "tools/windows/wide_text.h"

namespace {

constexpr double kPi = std::numbers::pi;
// The farthest that a chord may lie from its arc, in device pixels.
constexpr double kArcTolerance = 0.25;

COLORREF Colorref(PictureColour colour) {
    return RGB(colour.r, colour.g, colour.b);
}

// A GDI object selected into a device context for the scope, then deleted.
class CSelected {
public:
    CSelected(HDC dc, HGDIOBJ object)
        : m_dc(dc), m_object(object), m_old(SelectObject(dc, object)) {}
    CSelected(const CSelected&) = delete;
    CSelected& operator=(const CSelected&) = delete;
    ~CSelected() {
        // The old object goes back first, because an object should not be deleted while it is
        // selected.
        SelectObject(m_dc, m_old);
        DeleteObject(m_object);
    }

private:
    HDC m_dc;
    HGDIOBJ m_object;
    HGDIOBJ m_old;
};

// Being called at all means that the face exists; returning 0 ends the enumeration there.
int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM lFound) {
    *reinterpret_cast<bool*>(lFound) = true;
    return 0;
}

bool HasFace(HDC dc, const wchar_t* szFace) {
    LOGFONTW font{};
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, szFace, LF_FACESIZE);
    bool bFound = false;
    EnumFontFamiliesExW(dc, &font, NoteFace, reinterpret_cast<LPARAM>(&bFound), 0);
    return bFound;
}

}  // namespace

std::wstring PictureFontFace(HDC dc) {
    for (const wchar_t* szFace : {L"DejaVu Sans", L"Liberation Sans"}) {
        if (HasFace(dc, szFace)) {
            return szFace;
        }
    }
    return L"Arial";
}

CGdiCanvas::CGdiCanvas(HDC dc, int nScale, int nTop, std::wstring sFace)
    : m_dc(dc), m_nScale(nScale), m_nTop(nTop), m_sFace(std::move(sFace)) {
    SetPolyFillMode(m_dc, ALTERNATE);
    SetBkMode(m_dc, TRANSPARENT);
    SetTextAlign(m_dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    // Without the null pen, PolyPolygon would also outline each shape and widen it.
    SelectObject(m_dc, GetStockObject(NULL_PEN));
}

POINT CGdiCanvas::Device(PicturePoint point) const {
    // The scaled point is rounded before the band's top comes off, so that a shape falls on the
    // same rows in every band: y 10.3 at scale 8 is row 82, or 18 in a band from 64.
    return {std::lround(point.x * m_nScale), std::lround(point.y * m_nScale) - m_nTop};
}

void CGdiCanvas::Fill(const std::vector<Contour>& contours, PictureColour colour) {
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (const Contour& contour : contours) {
        for (PicturePoint point : contour) {
            points.push_back(Device(point));
        }
        counts.push_back(static_cast<INT>(contour.size()));
    }
    const CSelected brush(m_dc, CreateSolidBrush(Colorref(colour)));
    PolyPolygon(m_dc, points.data(), counts.data(), static_cast<int>(counts.size()));
}

CGdiCanvas::Contour CGdiCanvas::Arc(PicturePoint centre, double dRadius, double dFrom,
                                    double dTo) const {
    // A radius under one device pixel counts as one here, which also avoids a division by zero.
    const double dDevice = std::max(dRadius * m_nScale, 1.0);
    // A chord over angle s strays r(1 - cos(s/2)) from its arc. Radius 50 gives acos(0.995), a
    // step of about 0.2, so a full circle takes 32 chords.
    const double dStep = 2 * std::acos(std::max(1 - kArcTolerance / dDevice, 0.0));
    const int nSteps = std::max(2, static_cast<int>(std::ceil(std::abs(dTo - dFrom) / dStep)));
    Contour arc;
    for (int i = 0; i <= nSteps; ++i) {
        const double dAngle = dFrom + (dTo - dFrom) * i / nSteps;
        arc.push_back(
            {centre.x + dRadius * std::cos(dAngle), centre.y + dRadius * std::sin(dAngle)});
    }
    return arc;
}

void CGdiCanvas::Rectangle(std::string_view, PicturePoint corner, double dWidth, double dHeight,
                           const PicturePaint& paint) {
    const auto box = [&](double dGrow) {
        const double x0 = corner.x - dGrow;
        const double y0 = corner.y - dGrow;
        const double x1 = corner.x + dWidth + dGrow;
        const double y1 = corner.y + dHeight + dGrow;
        return Contour{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    };
    if (paint.fill) {
        Fill({box(0)}, *paint.fill);
    }
    if (paint.stroke) {
        const double dHalf = 0.5 * paint.dStrokeWidth;
        // The stroke straddles the edge: width 2 around a box 10 wide runs from 12 outside to 8
        // inside. It comes after the fill, to cover the fill's outer rim.
        Fill({box(dHalf), box(-dHalf)}, *paint.stroke);
    }
}

void CGdiCanvas::Circle(std::string_view, PicturePoint centre, double dRadius,
                        const PicturePaint& paint) {
    if (paint.fill) {
        Fill({Arc(centre, dRadius, 0, 2 * kPi)}, *paint.fill);
    }
    if (paint.stroke) {
        const double dHalf = 0.5 * paint.dStrokeWidth;
        Fill({Arc(centre, dRadius + dHalf, 0, 2 * kPi), Arc(centre, dRadius - dHalf, 0, 2 * kPi)},
             *paint.stroke);
    }
}

void CGdiCanvas::Line(std::string_view, PicturePoint from, PicturePoint to, double dWidth,
                      PictureColour colour) {
    const double dAngle = std::atan2(to.y - from.y, to.x - from.x);
    const double dHalf = 0.5 * dWidth;
    // Half circles around the two ends; the polygon's edges between them make the straight sides.
    // Equal ends give angle 0 and a round dot.
    Contour capsule = Arc(to, dHalf, dAngle - 0.5 * kPi, dAngle + 0.5 * kPi);
    const Contour back = Arc(from, dHalf, dAngle + 0.5 * kPi, dAngle + 1.5 * kPi);
    capsule.insert(capsule.end(), back.begin(), back.end());
    Fill({capsule}, colour);
}

void CGdiCanvas::Text(std::string_view, PicturePoint at, double dSize, std::string_view sText,
                      PictureColour colour) {
    const std::wstring sWide = WideFromUtf8(sText).value_or(L"?");
    // A negative height asks for the character height without internal leading: size 12 at scale 8
    // gives -96.
    const CSelected font(
        m_dc, CreateFontW(-static_cast<int>(std::lround(dSize * m_nScale)), 0, 0, 0, FW_NORMAL,
                          FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                          ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, m_sFace.c_str()));
    const int nLength = static_cast<int>(sWide.size());
    SIZE extent{};
    GetTextExtentPoint32W(m_dc, sWide.c_str(), nLength, &extent);
    SetTextColor(m_dc, Colorref(colour));
    const POINT origin = Device(at);
    // The text is centred across on the point, by the width measured in the selected font, with
    // its baseline at the point's height.
    TextOutW(m_dc, origin.x - extent.cx / 2, origin.y, sWide.c_str(), nLength);
}
