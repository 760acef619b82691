/*
 * Draws a tour on a square in-memory image, then encodes the image as PNG into a string. A failure
 * in either step gives a result with no bytes and cairo's text for the status.
 */
#include "tools/tour_picture.h"

#include <cairo.h>

#include <memory>

#include "tools/cairo_canvas.h"

namespace {

struct CairoDestroy {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* pSurface) const { cairo_surface_destroy(pSurface); }
};

// Cairo may deliver the PNG in several pieces, so each is appended to the string passed as the
// closure.
cairo_status_t AppendBytes(void* pClosure, const unsigned char* pData, unsigned int nLength) {
    static_cast<std::string*>(pClosure)->append(reinterpret_cast<const char*>(pData), nLength);
    return CAIRO_STATUS_SUCCESS;
}

std::string DrawingError(cairo_status_t eStatus) {
    return std::string("cannot draw the picture: ") + cairo_status_to_string(eStatus);
}

}  // namespace

PictureFile TourPng(const TourPath& path, int nSide) {
    const std::unique_ptr<cairo_surface_t, CairoDestroy> pSurface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, nSide, nSide));
    {
        const std::unique_ptr<cairo_t, CairoDestroy> cr(cairo_create(pSurface.get()));
        CCairoCanvas canvas(cr.get());
        DrawTour(canvas, PictureGeometryOfSide(nSide), path);
        // A cairo context keeps its first error, so one check after the drawing also covers its
        // creation.
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
            return {{}, DrawingError(cairo_status(cr.get()))};
        }
    }
    PictureFile file;
    const cairo_status_t eStatus =
        cairo_surface_write_to_png_stream(pSurface.get(), AppendBytes, &file.sBytes);
    if (eStatus != CAIRO_STATUS_SUCCESS) {
        // A fresh result leaves out any bytes written before the failure.
        return {{}, DrawingError(eStatus)};
    }
    return file;
}
