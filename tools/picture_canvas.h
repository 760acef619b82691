#pragma once

#include <optional>
#include <string_view>

#include "tools/picture_geometry.h"

// How a shape is painted: its inside, its outline (centred on the shape's edge), or both.
struct PicturePaint {
    std::optional<PictureColour> fill;
    std::optional<PictureColour> stroke;
    double dStrokeWidth;
};

inline PicturePaint Filled(PictureColour fill) {
    return {fill, std::nullopt, 0};
}

inline PicturePaint Outlined(PictureColour stroke, double dStrokeWidth) {
    return {std::nullopt, stroke, dStrokeWidth};
}

inline PicturePaint FilledAndOutlined(PictureColour fill, PictureColour stroke,
                                      double dStrokeWidth) {
    return {fill, stroke, dStrokeWidth};
}

// What the tour picture is drawn with, whatever the file format. Every shape carries the name
// of what it shows (sClass: "square", "move", "number"...), which formats that can keep it do.
class CPictureCanvas {
public:
    virtual ~CPictureCanvas() = default;

    virtual void Rectangle(std::string_view sClass, PicturePoint corner, double dWidth,
                           double dHeight, const PicturePaint& paint) = 0;
    virtual void Circle(std::string_view sClass, PicturePoint centre, double dRadius,
                        const PicturePaint& paint) = 0;
    // A straight line with round ends.
    virtual void Line(std::string_view sClass, PicturePoint from, PicturePoint to, double dWidth,
                      PictureColour colour) = 0;
    // One line of text in the picture's font (DejaVu Sans, or Liberation Sans; on Windows Arial
    // when neither is there), centred on at.x, its baseline through at.y.
    virtual void Text(std::string_view sClass, PicturePoint at, double dSize,
                      std::string_view sText, PictureColour colour) = 0;
};
