/*
 * Draws by writing 32-bit pixels straight into the memory of a Cairo image surface. The
 * constructor flushes the surface and fixes a clip in device pixels; the drawing methods work out
 * device coordinates, cut them to that clip, write row by row and grow one bounding rectangle of
 * changes. The destructor reports that rectangle to Cairo, so a Raster has to be gone before Cairo
 * next uses the surface.
 */
#include "platform/gdi/raster.h"

#include <algorithm>

namespace platform::gdi::detail {

namespace {

bool empty(RECT const& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT intersect(RECT const& a, RECT const& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// COLORREF holds red in its low byte, the surface holds blue there: 0x000000FF becomes 0xFFFF0000.
std::uint32_t opaque(COLORREF colour) {
    return 0xFF000000u | (std::uint32_t(GetRValue(colour)) << 16) |
           (std::uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
}

// (a * b + 127) / 255 without a division.
std::uint32_t multiply(std::uint32_t a, std::uint32_t b) {
    std::uint32_t const t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Premultiplied `source` over `target`.
std::uint32_t composite(std::uint32_t source, std::uint32_t target) {
    // For example 0x80800000 over 0xFFFFFFFF has keep = 127 and gives 0xFFFF7F7F.
    std::uint32_t const keep = 255 - (source >> 24);
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t const channel =
            ((source >> shift) & 0xFF) + multiply((target >> shift) & 0xFF, keep);
        // Without the clamp, a source colour larger than its alpha could carry into the next
        // channel.
        result |= std::min<std::uint32_t>(channel, 255) << shift;
    }
    return result;
}

}  // namespace

Raster::Raster(Dc const& dc)
    : surface_(dc.surface),
      data_(nullptr),
      stride_(cairo_image_surface_get_stride(dc.surface) / 4),
      origin_(dc.origin),
      scale_(surface_scale(dc.surface)),
      line_(device_line(scale_)),
      clip_(device_rect(dc.clip, scale_)) {
    cairo_surface_flush(surface_);
    data_ = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_));
    // With no pixel memory the clip becomes empty, so the drawing methods write nothing and row()
    // is not used on a null pointer.
    if (data_ == nullptr) {
        clip_ = {};
    }
    // Cutting the clip to the surface is what keeps later writes inside its memory.
    clip_ = intersect(clip_, {0, 0, cairo_image_surface_get_width(surface_),
                              cairo_image_surface_get_height(surface_)});
}

Raster::~Raster() {
    if (!empty(touched_)) {
        cairo_surface_mark_dirty_rectangle(surface_, touched_.left, touched_.top,
                                           touched_.right - touched_.left,
                                           touched_.bottom - touched_.top);
    }
}

POINT Raster::device(int x, int y) const {
    // The origin is added before scaling, so rounding depends on the position on the surface.
    return {device_edge(x + origin_.x, scale_), device_edge(y + origin_.y, scale_)};
}

RECT Raster::device(RECT const& rect) const {
    return device_rect({rect.left + origin_.x, rect.top + origin_.y, rect.right + origin_.x,
                        rect.bottom + origin_.y},
                       scale_);
}

void Raster::limit(RECT const& bounds) {
    clip_ = intersect(clip_, device(bounds));
}

RECT Raster::visible(RECT rect) const {
    RECT const r = intersect(rect, clip_);
    return empty(r) ? RECT{} : r;
}

void Raster::touch(RECT const& rect) {
    // The first rectangle is taken as it is; a union with the initial zero rectangle would stretch
    // the area to (0, 0).
    touched_ =
        empty(touched_)
            ? rect
            : RECT{std::min(touched_.left, rect.left), std::min(touched_.top, rect.top),
                   std::max(touched_.right, rect.right), std::max(touched_.bottom, rect.bottom)};
}

void Raster::fill(RECT const& rect, COLORREF colour) {
    fill_device(device(rect), colour);
}

void Raster::fill_device(RECT const& rect, COLORREF colour) {
    RECT const r = visible(rect);
    if (empty(r)) {
        return;
    }
    std::uint32_t const pixel = opaque(colour);
    for (LONG y = r.top; y < r.bottom; ++y) {
        std::fill(row(y) + r.left, row(y) + r.right, pixel);
    }
    touch(r);
}

void Raster::mask(int x, int y, int width, int height, std::uint8_t const* coverage,
                  COLORREF colour) {
    LONG const left = x;
    LONG const top = y;
    RECT const r = visible({left, top, left + width, top + height});
    if (empty(r)) {
        return;
    }
    std::uint32_t const pixel = opaque(colour);
    for (LONG py = r.top; py < r.bottom; ++py) {
        // Rows and columns count from the unclipped corner: with left = -3 and the clip starting
        // at 0, the first pixel read is source[3].
        std::uint8_t const* source = coverage + std::ptrdiff_t(py - top) * width;
        std::uint32_t* target = row(py);
        for (LONG px = r.left; px < r.right; ++px) {
            if (source[px - left] >= 128) {
                target[px] = pixel;
            }
        }
    }
    touch(r);
}

void Raster::over(int x, int y, IconPixels const& image) {
    POINT const at = device(x, y);
    LONG const left = at.x;
    LONG const top = at.y;
    RECT const r = visible({left, top, left + image.width, top + image.height});
    if (empty(r)) {
        return;
    }
    for (LONG py = r.top; py < r.bottom; ++py) {
        std::uint32_t const* source = image.argb.data() + std::ptrdiff_t(py - top) * image.width;
        std::uint32_t* target = row(py);
        for (LONG px = r.left; px < r.right; ++px) {
            std::uint32_t const s = source[px - left];
            // Shortcuts with the same result as composite(): full alpha keeps nothing of the
            // target, and an all-zero source leaves it unchanged.
            if ((s >> 24) == 255) {
                target[px] = s;
            } else if (s != 0) {
                target[px] = composite(s, target[px]);
            }
        }
    }
    touch(r);
}

void Raster::invert_frame_dots(RECT const& rect) {
    RECT const r = device(rect);
    if (empty(r)) {
        return;
    }
    LONG const t = line_;
    // Each colour channel becomes alpha minus itself: an inversion in premultiplied terms.
    auto dot = [&](LONG px, LONG py) {
        // The clip is tested per dot because cutting the rectangle first would move its sides.
        // With t = 2, columns 0 and 1 form one dot and 2 and 3 the next, which is skipped on row
        // 0.
        if (((px / t + py / t) & 1) != 0 || px < clip_.left || px >= clip_.right ||
            py < clip_.top || py >= clip_.bottom) {
            return;
        }
        std::uint32_t& pixel = row(py)[px];
        std::uint32_t const alpha = pixel >> 24;
        std::uint32_t const colour = (alpha << 16) | (alpha << 8) | alpha;
        // One subtraction serves three channels, since no premultiplied channel exceeds alpha and
        // so none borrows: 0xFF204060 becomes 0xFFDFBF9F, and a second pass restores it.
        pixel = (alpha << 24) | (colour - (pixel & 0x00FFFFFF));
    };
    // The frame's rows and columns, each pixel once even where the sides meet or overlap.
    for (LONG py = r.top; py < r.bottom; ++py) {
        bool const edge_row = py < r.top + t || py >= r.bottom - t;
        for (LONG px = r.left; px < r.right; ++px) {
            if (edge_row || px < r.left + t || px >= r.right - t) {
                dot(px, py);
            } else {
                // The loop's ++px then lands on the right side's first column: for 0..10 with t =
                // 1, px jumps from 1 to 8 and goes on at 9.
                px = r.right - t - 1;  // skip the inside
            }
        }
    }
    RECT const changed = visible(r);
    if (!empty(changed)) {
        touch(changed);
    }
}

}  // namespace platform::gdi::detail
