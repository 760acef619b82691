// Rectangles: fills, frames, 3-D edges and the dotted focus frame.
#include <algorithm>

#include "platform/gdi/objects.h"

using platform::gdi::detail::Brush;
using platform::gdi::detail::brushes;
using platform::gdi::detail::Dc;
using platform::gdi::detail::dcs;
using platform::gdi::detail::fill;

namespace {

constexpr std::uintptr_t kSystemColourBrushes = 32;

// A brush handle, or as on the classic platform a system colour index plus one.
bool brush_colour(HBRUSH handle, COLORREF& colour) {
    auto const value = reinterpret_cast<std::uintptr_t>(handle);
    if (value >= 1 && value <= kSystemColourBrushes) {
        colour = GetSysColor(int(value - 1));
        return true;
    }
    Brush const* brush = brushes().find(handle);
    if (brush == nullptr) {
        return false;
    }
    colour = brush->colour;
    return true;
}

}  // namespace

int FillRect(HDC handle, RECT const* rect, HBRUSH brush) {
    Dc* dc = dcs().find(handle);
    COLORREF colour = 0;
    if (dc == nullptr || rect == nullptr || !brush_colour(brush, colour)) {
        return 0;
    }
    fill(dc->cr.get(), *rect, colour);
    return 1;
}

int FrameRect(HDC handle, RECT const* rect, HBRUSH brush) {
    Dc* dc = dcs().find(handle);
    COLORREF colour = 0;
    if (dc == nullptr || rect == nullptr || !brush_colour(brush, colour)) {
        return 0;
    }
    RECT const& r = *rect;
    if (r.right <= r.left || r.bottom <= r.top) {
        return 1;
    }
    cairo_t* cr = dc->cr.get();
    fill(cr, {r.left, r.top, r.right, r.top + 1}, colour);
    fill(cr, {r.left, r.bottom - 1, r.right, r.bottom}, colour);
    fill(cr, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, colour);
    fill(cr, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, colour);
    return 1;
}

namespace {

// One 1-pixel ring of a 3-D edge: the top and left sides in one colour, the bottom and right ones
// in the other, which owns the top-right and bottom-left corners.
struct Ring {
    UINT bit;
    int top_left;  // system colours
    int bottom_right;
};

constexpr Ring kOuterRings[] = {{BDR_RAISEDOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW},
                                {BDR_SUNKENOUTER, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}};
constexpr Ring kInnerRings[] = {{BDR_RAISEDINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
                                {BDR_SUNKENINNER, COLOR_3DDKSHADOW, COLOR_3DLIGHT}};

void draw_ring(cairo_t* cr, RECT const& r, Ring const& ring, UINT sides) {
    COLORREF const light = GetSysColor(ring.top_left);
    COLORREF const dark = GetSysColor(ring.bottom_right);
    if (sides & BF_TOP) {
        fill(cr, {r.left, r.top, r.right - 1, r.top + 1}, light);
    }
    if (sides & BF_LEFT) {
        fill(cr, {r.left, r.top, r.left + 1, r.bottom - 1}, light);
    }
    if (sides & BF_BOTTOM) {
        fill(cr, {r.left, r.bottom - 1, r.right, r.bottom}, dark);
    }
    if (sides & BF_RIGHT) {
        fill(cr, {r.right - 1, r.top, r.right, r.bottom}, dark);
    }
}

// Draws the ring that `edge` asks for out of `rings` and moves the sides it drew one pixel in.
void draw_layer(cairo_t* cr, RECT& r, UINT edge, UINT sides, Ring const (&rings)[2]) {
    for (Ring const& ring : rings) {
        if (edge & ring.bit) {
            draw_ring(cr, r, ring, sides);
            r.left += (sides & BF_LEFT) ? 1 : 0;
            r.top += (sides & BF_TOP) ? 1 : 0;
            r.right -= (sides & BF_RIGHT) ? 1 : 0;
            r.bottom -= (sides & BF_BOTTOM) ? 1 : 0;
            return;
        }
    }
}

}  // namespace

BOOL DrawEdge(HDC handle, RECT* rect, UINT edge, UINT flags) {
    Dc* dc = dcs().find(handle);
    if (dc == nullptr || rect == nullptr) {
        return FALSE;
    }
    cairo_t* cr = dc->cr.get();
    RECT inside = *rect;
    draw_layer(cr, inside, edge, flags, kOuterRings);
    draw_layer(cr, inside, edge, flags, kInnerRings);
    if (flags & BF_MIDDLE) {
        fill(cr, inside, GetSysColor(COLOR_BTNFACE));
    }
    if (flags & BF_ADJUST) {
        *rect = inside;
    }
    return TRUE;
}

namespace {

// Inverts one pixel of premultiplied ARGB (each colour channel becomes alpha minus itself).
void invert(std::uint32_t& pixel) {
    std::uint32_t const alpha = pixel >> 24;
    std::uint32_t const r = alpha - ((pixel >> 16) & 0xFF);
    std::uint32_t const g = alpha - ((pixel >> 8) & 0xFF);
    std::uint32_t const b = alpha - (pixel & 0xFF);
    pixel = (alpha << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

// Every other pixel of the frame inverted, in a checkerboard fixed to the surface, so drawing the
// same frame twice removes it.
BOOL DrawFocusRect(HDC handle, RECT const* rect) {
    Dc* dc = dcs().find(handle);
    if (dc == nullptr || rect == nullptr) {
        return FALSE;
    }
    RECT const r{rect->left + dc->origin.x, rect->top + dc->origin.y, rect->right + dc->origin.x,
                 rect->bottom + dc->origin.y};
    if (r.right <= r.left || r.bottom <= r.top) {
        return TRUE;
    }
    cairo_surface_flush(dc->surface);
    unsigned char* data = cairo_image_surface_get_data(dc->surface);
    int const stride = cairo_image_surface_get_stride(dc->surface);
    RECT const& clip = dc->clip;
    auto dot = [&](LONG x, LONG y) {
        if (((x + y) & 1) == 0 && x >= clip.left && x < clip.right && y >= clip.top &&
            y < clip.bottom) {
            invert(reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride)[x]);
        }
    };
    for (LONG x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        if (r.bottom - 1 > r.top) {
            dot(x, r.bottom - 1);
        }
    }
    for (LONG y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left) {
            dot(r.right - 1, y);
        }
    }
    LONG const left = std::max(r.left, clip.left);
    LONG const top = std::max(r.top, clip.top);
    LONG const right = std::min(r.right, clip.right);
    LONG const bottom = std::min(r.bottom, clip.bottom);
    if (right > left && bottom > top) {
        cairo_surface_mark_dirty_rectangle(dc->surface, left, top, right - left, bottom - top);
    }
    return TRUE;
}
