#pragma once

#include <cairo.h>

#include "tools/picture_canvas.h"

// Draws on a cairo context (of any surface), antialiased, with the toy font API.
class CCairoCanvas : public CPictureCanvas {
public:
    explicit CCairoCanvas(cairo_t* cr);

    void Rectangle(std::string_view sClass, PicturePoint corner, double dWidth, double dHeight,
                   const PicturePaint& paint) override;
    void Circle(std::string_view sClass, PicturePoint centre, double dRadius,
                const PicturePaint& paint) override;
    void Line(std::string_view sClass, PicturePoint from, PicturePoint to, double dWidth,
              PictureColour colour) override;
    void Text(std::string_view sClass, PicturePoint at, double dSize, std::string_view sText,
              PictureColour colour) override;

private:
    void SetColour(PictureColour colour);
    // Fills and then strokes the current path as paint says, and clears it.
    void PaintPath(const PicturePaint& paint);

    cairo_t* m_cr;  // not owned
};
