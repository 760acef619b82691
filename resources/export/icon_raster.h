// Turns the program's icon images into Cairo surfaces for the desktop's icon files.
#pragma once

#include <cairo.h>

#include <memory>

#include "platform/resources.h"

namespace icon_export {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The palette index that a pixel character other than '.' names: '0'..'9', 'a'..'f'.
int palette_index(char pixel);

// An ARGB32 surface of the image's size: each pixel opaque in its palette colour, '.' fully
// transparent.
Surface rasterise(platform::IconImage const& image);

// The source redrawn at size x size pixels, for a size larger than the source: the pixels are
// first enlarged as blocks to twice the size, then halved with a 2 x 2 average, so that edges
// stay sharp and only the pixels that straddle a block border are blended.
Surface enlarge(cairo_surface_t* source, int size);

}  // namespace icon_export
