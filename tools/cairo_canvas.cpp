/*
 * Carries out the drawing calls of a picture on a cairo context. Rectangle, Circle and Line build
 * a path and leave the painting to PaintPath, while Text measures and shows its string directly.
 * All of them share one context, so each ends with an empty path for the next. The class name
 * passed with each shape is not used here.
 */
#include "tools/cairo_canvas.h"

#include <numbers>
#include <string>

CCairoCanvas::CCairoCanvas(cairo_t* cr) : m_cr(cr) {
    cairo_select_font_face(m_cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
}

void CCairoCanvas::SetColour(PictureColour colour) {
    cairo_set_source_rgb(m_cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
}

void CCairoCanvas::PaintPath(const PicturePaint& paint) {
    if (paint.fill) {
        SetColour(*paint.fill);
        // Keeps the path for the stroke. The fill comes first, as it would otherwise cover the
        // inner half of the outline.
        cairo_fill_preserve(m_cr);
    }
    if (paint.stroke) {
        SetColour(*paint.stroke);
        cairo_set_line_width(m_cr, paint.dStrokeWidth);
        cairo_stroke_preserve(m_cr);
    }
    cairo_new_path(m_cr);
}

void CCairoCanvas::Rectangle(std::string_view, PicturePoint corner, double dWidth, double dHeight,
                             const PicturePaint& paint) {
    cairo_rectangle(m_cr, corner.x, corner.y, dWidth, dHeight);
    PaintPath(paint);
}

void CCairoCanvas::Circle(std::string_view, PicturePoint centre, double dRadius,
                          const PicturePaint& paint) {
    // Without this, cairo_arc would draw a line from any current point to the start of the circle.
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, centre.x, centre.y, dRadius, 0, 2 * std::numbers::pi);
    PaintPath(paint);
}

void CCairoCanvas::Line(std::string_view, PicturePoint from, PicturePoint to, double dWidth,
                        PictureColour colour) {
    cairo_move_to(m_cr, from.x, from.y);
    cairo_line_to(m_cr, to.x, to.y);
    PaintPath(Outlined(colour, dWidth));
}

void CCairoCanvas::Text(std::string_view, PicturePoint at, double dSize, std::string_view sText,
                        PictureColour colour) {
    const std::string sUtf8(sText);
    cairo_set_font_size(m_cr, dSize);
    cairo_text_extents_t extents;
    cairo_text_extents(m_cr, sUtf8.c_str(), &extents);
    SetColour(colour);
    // Centres the text on at.x, with at.y as its baseline: an advance of 20 at x = 100 starts at
    // 90.
    cairo_move_to(m_cr, at.x - 0.5 * extents.x_advance, at.y);
    cairo_show_text(m_cr, sUtf8.c_str());
    cairo_new_path(m_cr);
}
