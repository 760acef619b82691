/*
 * Converts icon images, stored as rows of palette characters, to Cairo surfaces and scales them
 * up. rasterise looks up each character through palette_index and writes the pixels straight into
 * surface memory; enlarge redraws a surface in two passes of draw_scaled. Each returned Surface
 * owns its cairo_surface_t.
 */
#include "resources/export/icon_raster.h"

#include <cassert>
#include <cstdint>

namespace icon_export {

namespace {

// COLORREF keeps red in its low byte, ARGB32 blue, so the channels swap: RGB(0x12, 0x34, 0x56)
// gives 0xFF123456.
std::uint32_t argb(COLORREF colour) {
    return 0xFF000000u | (std::uint32_t(GetRValue(colour)) << 16) |
           (std::uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
}

Surface draw_scaled(cairo_surface_t* source, int size, cairo_filter_t filter) {
    Surface target{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size)};
    cairo_t* cr = cairo_create(target.get());
    double const factor = double(size) / cairo_image_surface_get_width(source);
    // Scaling comes first because a source pattern is fixed to the transformation in force when it
    // is set.
    cairo_scale(cr, factor, factor);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    cairo_paint(cr);
    cairo_destroy(cr);
    return target;
}

}  // namespace

int palette_index(char pixel) {
    if (pixel >= '0' && pixel <= '9') {
        return pixel - '0';
    }
    assert(pixel >= 'a' && pixel <= 'f' && "icon pixel outside 0-9, a-f and '.'");
    return pixel - 'a' + 10;
}

Surface rasterise(platform::IconImage const& image) {
    assert(int(image.rows.size()) == image.height);
    Surface surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height)};
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    int const stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height; ++y) {
        auto const& row = image.rows[std::size_t(y)];
        assert(int(row.size()) == image.width);
        auto* line = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            char const pixel = row[std::size_t(x)];
            line[x] = pixel == '.' ? 0u : argb(image.palette[std::size_t(palette_index(pixel))]);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

Surface enlarge(cairo_surface_t* source, int size) {
    // From 32 to 48 pixels, each source pixel becomes a 3 x 3 block at 96, so along each axis a
    // halved pixel lies within one block or straddles two.
    Surface const blocks = draw_scaled(source, 2 * size, CAIRO_FILTER_NEAREST);
    return draw_scaled(blocks.get(), size, CAIRO_FILTER_BILINEAR);
}

}  // namespace icon_export
