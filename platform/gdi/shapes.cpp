// Rectangles: fills, frames, 3-D edges and the dotted focus frame.
#include "platform/gdi/raster.h"

using platform::gdi::detail::Brush;
using platform::gdi::detail::brushes;
using platform::gdi::detail::Dc;
using platform::gdi::detail::dcs;
using platform::gdi::detail::Raster;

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

// The four one-pixel sides of `r`; the top and bottom ones span the whole width.
void frame(Raster& raster, RECT const& r, COLORREF colour) {
    RECT const d = raster.device(r);
    LONG const t = raster.line();
    raster.fill_device({d.left, d.top, d.right, d.top + t}, colour);
    raster.fill_device({d.left, d.bottom - t, d.right, d.bottom}, colour);
    raster.fill_device({d.left, d.top + t, d.left + t, d.bottom - t}, colour);
    raster.fill_device({d.right - t, d.top + t, d.right, d.bottom - t}, colour);
}

}  // namespace

int FillRect(HDC handle, RECT const* rect, HBRUSH brush) {
    Dc* dc = dcs().find(handle);
    COLORREF colour = 0;
    if (dc == nullptr || rect == nullptr || !brush_colour(brush, colour)) {
        return 0;
    }
    Raster(*dc).fill(*rect, colour);
    return 1;
}

int FrameRect(HDC handle, RECT const* rect, HBRUSH brush) {
    Dc* dc = dcs().find(handle);
    COLORREF colour = 0;
    if (dc == nullptr || rect == nullptr || !brush_colour(brush, colour)) {
        return 0;
    }
    if (rect->right > rect->left && rect->bottom > rect->top) {
        Raster raster(*dc);
        frame(raster, *rect, colour);
    }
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

// In device pixels, each ring line() wide.
void draw_ring(Raster& raster, RECT const& r, Ring const& ring, UINT sides) {
    COLORREF const light = GetSysColor(ring.top_left);
    COLORREF const dark = GetSysColor(ring.bottom_right);
    LONG const t = raster.line();
    if (sides & BF_TOP) {
        raster.fill_device({r.left, r.top, r.right - t, r.top + t}, light);
    }
    if (sides & BF_LEFT) {
        raster.fill_device({r.left, r.top, r.left + t, r.bottom - t}, light);
    }
    if (sides & BF_BOTTOM) {
        raster.fill_device({r.left, r.bottom - t, r.right, r.bottom}, dark);
    }
    if (sides & BF_RIGHT) {
        raster.fill_device({r.right - t, r.top, r.right, r.bottom}, dark);
    }
}

RECT shrunk(RECT r, UINT sides, LONG by) {
    r.left += (sides & BF_LEFT) ? by : 0;
    r.top += (sides & BF_TOP) ? by : 0;
    r.right -= (sides & BF_RIGHT) ? by : 0;
    r.bottom -= (sides & BF_BOTTOM) ? by : 0;
    return r;
}

// Draws the ring that `edge` asks for out of `rings` and moves the sides it drew in: one logical
// pixel for `inside`, one line for `device`.
void draw_layer(Raster& raster, RECT& inside, RECT& device, UINT edge, UINT sides,
                Ring const (&rings)[2]) {
    for (Ring const& ring : rings) {
        if (edge & ring.bit) {
            draw_ring(raster, device, ring, sides);
            inside = shrunk(inside, sides, 1);
            device = shrunk(device, sides, raster.line());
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
    Raster raster(*dc);
    RECT inside = *rect;
    RECT device = raster.device(*rect);
    draw_layer(raster, inside, device, edge, flags, kOuterRings);
    draw_layer(raster, inside, device, edge, flags, kInnerRings);
    if (flags & BF_MIDDLE) {
        raster.fill_device(device, GetSysColor(COLOR_BTNFACE));
    }
    if (flags & BF_ADJUST) {
        *rect = inside;
    }
    return TRUE;
}

BOOL platform::gdi::draw_line(HDC handle, POINT from, POINT to, COLORREF colour) {
    Dc* dc = dcs().find(handle);
    if (dc == nullptr || (from.x != to.x && from.y != to.y)) {
        return FALSE;
    }
    Raster raster(*dc);
    RECT const d = raster.device({from.x, from.y, to.x, to.y});
    LONG const t = raster.line();
    raster.fill_device(from.x == to.x ? RECT{d.left, d.top, d.left + t, d.bottom}
                                      : RECT{d.left, d.top, d.right, d.top + t},
                       colour);
    return TRUE;
}

// Every other pixel of the frame inverted, in a checkerboard fixed to the surface, so drawing the
// same frame twice removes it.
BOOL DrawFocusRect(HDC handle, RECT const* rect) {
    Dc* dc = dcs().find(handle);
    if (dc == nullptr || rect == nullptr) {
        return FALSE;
    }
    Raster(*dc).invert_frame_dots(*rect);
    return TRUE;
}
