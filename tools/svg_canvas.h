#pragma once

#include <string>

#include "tools/picture_canvas.h"

// Writes what is drawn as an SVG document of plain elements, one for each shape, each with its
// class: rect, circle, line, and text kept as text.
class CSvgCanvas : public CPictureCanvas {
public:
    CSvgCanvas(int nWidth, int nHeight);

    void Rectangle(std::string_view sClass, PicturePoint corner, double dWidth, double dHeight,
                   const PicturePaint& paint) override;
    void Circle(std::string_view sClass, PicturePoint centre, double dRadius,
                const PicturePaint& paint) override;
    void Line(std::string_view sClass, PicturePoint from, PicturePoint to, double dWidth,
              PictureColour colour) override;
    void Text(std::string_view sClass, PicturePoint at, double dSize, std::string_view sText,
              PictureColour colour) override;

    // The whole document: what has been drawn so far, closed.
    std::string Document() const;

private:
    // Starts an element: "<sElement class="sClass"".
    void Open(std::string_view sElement, std::string_view sClass);
    void Attribute(std::string_view sName, double dValue);
    void Attribute(std::string_view sName, std::string_view sValue);
    void PaintAttributes(const PicturePaint& paint);

    std::string m_sHead;
    std::string m_sBody;
};
