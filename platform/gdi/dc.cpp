// Device contexts: a Cairo context on a backing store, with its origin, clip and attributes.
#include <algorithm>
#include <utility>

#include "platform/device_scale.h"
#include "platform/gdi/objects.h"

using platform::gdi::detail::brushes;
using platform::gdi::detail::Dc;
using platform::gdi::detail::dcs;
using platform::gdi::detail::fonts;

namespace platform::gdi {

// The surface is stored as a bare pointer and no reference is taken, so the caller must keep it
// alive while the context is in use. A null surface, or one in an error state, gives a null
// handle.
HDC create_dc(cairo_surface_t* surface, POINT origin, RECT clip) {
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    auto dc = std::make_unique<Dc>();
    dc->surface = surface;
    dc->origin = origin;
    // Never beyond the surface, whatever the caller asks.
    SIZE const size = logical_size(surface);
    dc->clip = {std::max<LONG>(clip.left, 0), std::max<LONG>(clip.top, 0),
                std::min<LONG>(clip.right, size.cx), std::min<LONG>(clip.bottom, size.cy)};
    // A clip wholly outside the surface becomes empty instead of negative in size: on a surface
    // 100 wide, left 120 and right 150 become 120 and 100, and right is then raised to 120.
    dc->clip.right = std::max(dc->clip.right, dc->clip.left);
    dc->clip.bottom = std::max(dc->clip.bottom, dc->clip.top);
    return dcs().add(std::move(dc));
}

void destroy_dc(HDC dc) {
    dcs().remove(dc);
}

cairo_t* cairo(HDC handle) {
    Dc* dc = dcs().find(handle);
    if (dc == nullptr) {
        return nullptr;
    }
    // Made once and kept, so state that a caller leaves in the Cairo context is still there at the
    // next call.
    if (dc->cr == nullptr) {
        dc->cr.reset(cairo_create(dc->surface));
        cairo_t* cr = dc->cr.get();
        // The clip is in surface pixels, so it must be set before the translation; after it, the
        // origin would shift the clip too.
        cairo_rectangle(cr, dc->clip.left, dc->clip.top, dc->clip.right - dc->clip.left,
                        dc->clip.bottom - dc->clip.top);
        cairo_clip(cr);
        cairo_translate(cr, dc->origin.x, dc->origin.y);
    }
    return dc->cr.get();
}

}  // namespace platform::gdi

namespace {

// Sets one attribute of a live context and gives the one before; `refused` for a bad handle.
template <class Value>
Value exchange(HDC handle, Value Dc::*member, Value value, Value refused) {
    Dc* dc = dcs().find(handle);
    if (dc == nullptr) {
        return refused;
    }
    Value const previous = dc->*member;
    dc->*member = value;
    return previous;
}

template <class Value>
Value read(HDC handle, Value Dc::*member, Value refused) {
    Dc const* dc = dcs().find(handle);
    return dc == nullptr ? refused : dc->*member;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    // Dropping the top byte keeps a stored colour from ever equalling CLR_INVALID: 0xFFFFFFFF is
    // stored as 0x00FFFFFF.
    return exchange(dc, &Dc::text_colour, colour & 0x00FFFFFF, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) {
    return read(dc, &Dc::text_colour, CLR_INVALID);
}
COLORREF SetBkColor(HDC dc, COLORREF colour) {
    return exchange(dc, &Dc::bk_colour, colour & 0x00FFFFFF, CLR_INVALID);
}
COLORREF GetBkColor(HDC dc) {
    return read(dc, &Dc::bk_colour, CLR_INVALID);
}

int SetBkMode(HDC dc, int mode) {
    // An unknown mode leaves the context as it was and gives the same 0 as a refused handle.
    if (mode != OPAQUE && mode != TRANSPARENT) {
        return 0;
    }
    return exchange(dc, &Dc::bk_mode, mode, 0);
}
int GetBkMode(HDC dc) {
    return read(dc, &Dc::bk_mode, 0);
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    Dc* dc = dcs().find(handle);
    if (dc == nullptr) {
        return nullptr;
    }
    // The cast proves nothing about the object's kind; finding the handle in the font table does,
    // and the brush table is tried next.
    if (HFONT const font = static_cast<HFONT>(object); fonts().find(font) != nullptr) {
        HFONT const previous = std::exchange(dc->font, font);
        // A null field stands for the stock font, so its real handle is returned and the caller
        // can select it again later to restore the state.
        return previous != nullptr ? previous : platform::gdi::detail::stock_gui_font_handle();
    }
    if (HBRUSH const brush = static_cast<HBRUSH>(object); brushes().find(brush) != nullptr) {
        HBRUSH const previous = std::exchange(dc->brush, brush);
        return previous != nullptr ? previous : GetStockObject(WHITE_BRUSH);
    }
    return nullptr;
}
