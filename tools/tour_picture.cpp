/*
 * Draws the tour on a square SVG canvas and returns the document.
 */
#include "tools/tour_picture.h"

#include "tools/svg_canvas.h"

std::string TourSvg(const TourPath& path, int nSide) {
    CSvgCanvas canvas(nSide, nSide);
    DrawTour(canvas, PictureGeometryOfSide(nSide), path);
    return canvas.Document();
}
