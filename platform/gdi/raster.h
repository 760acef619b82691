// Direct writes into a device context's backing store: pixel-aligned fills, glyph masks, icon
// images and inverted dots, each limited to the context's clip. Everything the graphics calls
// draw goes through here, which keeps drawing exact and fast (no path filling per rectangle).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/objects.h"

namespace platform::gdi::detail {

class Raster {
public:
    explicit Raster(Dc const& dc);
    Raster(Raster const&) = delete;
    Raster& operator=(Raster const&) = delete;
    ~Raster();

    // Narrows the clip further to `bounds` (context coordinates).
    void limit(RECT const& bounds);

    // Rectangles and positions are in the context's coordinates.
    void fill(RECT const& rect, COLORREF colour);
    // Sets the pixels whose coverage (0..255, `width` per row, top-left pixel at (x, y)) is at
    // least half: glyphs are rendered without antialiasing, so their pixels are 0 or 255.
    void mask(int x, int y, int width, int height, std::uint8_t const* coverage, COLORREF colour);
    // Premultiplied ARGB composited over what is there.
    void over(int x, int y, IconPixels const& image);
    // Inverts the pixels of the rectangle's one-pixel frame where x + y is even (surface pixels).
    void invert_frame_dots(RECT const& rect);

private:
    // The part of `rect` (surface pixels) inside the clip; empty when none.
    RECT visible(RECT rect) const;
    std::uint32_t* row(LONG y) const { return data_ + std::ptrdiff_t(y) * stride_; }
    void touch(RECT const& rect);

    cairo_surface_t* surface_;
    std::uint32_t* data_;
    std::ptrdiff_t stride_;  // in pixels
    POINT origin_;
    RECT clip_;
    RECT touched_{};
};

}  // namespace platform::gdi::detail
