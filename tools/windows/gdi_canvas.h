#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tools/picture_canvas.h"

// Draws with GDI on the device context of a DIB section that holds a band of the picture,
// nScale device pixels to a picture pixel, the band's first device row being nTop. Every shape
// is filled as polygons (a ring as two contours, a line as a capsule), with no pen, so that all
// edges fall alike; the antialiasing comes from drawing large and averaging (tools/windows/
// tour_png.cpp).
class CGdiCanvas : public CPictureCanvas {
public:
    CGdiCanvas(HDC dc, int nScale, int nTop, std::wstring sFace);

    void Rectangle(std::string_view sClass, PicturePoint corner, double dWidth, double dHeight,
                   const PicturePaint& paint) override;
    void Circle(std::string_view sClass, PicturePoint centre, double dRadius,
                const PicturePaint& paint) override;
    void Line(std::string_view sClass, PicturePoint from, PicturePoint to, double dWidth,
              PictureColour colour) override;
    void Text(std::string_view sClass, PicturePoint at, double dSize, std::string_view sText,
              PictureColour colour) override;

private:
    using Contour = std::vector<PicturePoint>;  // in picture pixels

    POINT Device(PicturePoint point) const;
    // Fills the contours together, alternate rule: a contour inside another cuts a hole.
    void Fill(const std::vector<Contour>& contours, PictureColour colour);
    // An arc of radius dRadius around centre from angle dFrom to dTo (radians), its chords no
    // farther than a quarter of a device pixel from it.
    Contour Arc(PicturePoint centre, double dRadius, double dFrom, double dTo) const;

    HDC m_dc;  // not owned
    int m_nScale;
    int m_nTop;
    std::wstring m_sFace;
};

// The first of the picture's fonts that the system has (DejaVu Sans, Liberation Sans, then
// Arial, whose letters have Liberation Sans's widths).
std::wstring PictureFontFace(HDC dc);
