// Direct writes into a device context's backing store: pixel-aligned fills, glyph masks, icon
// images and inverted dots, each limited to the context's clip. Everything the graphics calls
// draw goes through here, which keeps drawing exact and fast (no path filling per rectangle).
//
// The context works in logical pixels; the backing store may hold more device pixels per logical
// one (its Cairo device scale). Logical rectangles land on the nearest device pixel edges, so
// neighbours never overlap or leave a gap, and a line one logical pixel wide is device_line()
// pixels wide wherever it lies.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/device_scale.h"
#include "platform/gdi/objects.h"

namespace platform::gdi::detail {

class Raster {
public:
    explicit Raster(Dc const& dc);
    Raster(Raster const&) = delete;
    Raster& operator=(Raster const&) = delete;
    ~Raster();

    double scale() const { return scale_; }
    // Device pixels of a line one logical pixel wide.
    int line() const { return line_; }
    // Where a point and a rectangle of the context lie on the device grid.
    POINT device(int x, int y) const;
    RECT device(RECT const& rect) const;

    // Narrows the clip further to `bounds` (context coordinates).
    void limit(RECT const& bounds);

    // In the context's coordinates.
    void fill(RECT const& rect, COLORREF colour);
    // In device pixels of the surface.
    void fill_device(RECT const& rect, COLORREF colour);
    // Sets the pixels whose coverage (0..255, `width` per row, top-left pixel at device (x, y))
    // is at least half: glyphs are rendered without antialiasing, so their pixels are 0 or 255.
    void mask(int x, int y, int width, int height, std::uint8_t const* coverage, COLORREF colour);
    // Premultiplied ARGB, already at device size, composited over what is there with its top-left
    // corner at the context's (x, y).
    void over(int x, int y, IconPixels const& image);
    // Inverts every other dot of the rectangle's one-pixel frame, in a checkerboard of dots of
    // line() x line() device pixels fixed to the surface.
    void invert_frame_dots(RECT const& rect);

private:
    // The part of `rect` (device pixels) inside the clip; empty when none.
    RECT visible(RECT rect) const;
    std::uint32_t* row(LONG y) const { return data_ + std::ptrdiff_t(y) * stride_; }
    void touch(RECT const& rect);

    cairo_surface_t* surface_;
    std::uint32_t* data_;
    std::ptrdiff_t stride_;  // in pixels
    POINT origin_;           // logical
    double scale_;
    int line_;
    RECT clip_;  // device pixels
    RECT touched_{};
};

}  // namespace platform::gdi::detail
