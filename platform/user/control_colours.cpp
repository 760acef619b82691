/*
 * Settles the brush and text colours a control paints with: the asked window answers a message,
 * and system colours stand in when its answer gives no brush colour. The outcome is recorded in
 * the control's window, and a paint marked as_shown replays that record without sending anything.
 */
#include "platform/user/control_colours.h"

#include "platform/gdi/gdi.h"

namespace platform::user::detail {
namespace {

HBRUSH paint_as_before(PaintedColours const& painted, HDC dc) {
    SetTextColor(dc, painted.text);
    SetBkColor(dc, painted.background);
    SetBkMode(dc, painted.background_mode);
    // A brush of the layer's own: the one the parent gave may be gone.
    return platform::gdi::stock_colour_brush(painted.brush);
}

}  // namespace

HBRUSH default_colours(HDC dc, UINT message) {
    bool const edit = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    int const text = edit ? COLOR_WINDOWTEXT : COLOR_BTNTEXT;
    int const background = edit ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(dc, GetSysColor(text));
    SetBkColor(dc, GetSysColor(background));
    return GetSysColorBrush(background);
}

HBRUSH ask_colours(HWND control, HDC dc, UINT message) {
    Window const* w = find(control);
    return colours_from(w != nullptr ? w->parent : nullptr, control, dc, message);
}

HBRUSH colours_from(HWND asked, HWND wnd, HDC dc, UINT message) {
    Window* w = find(wnd);
    if (w != nullptr && w->as_shown && w->painted) {
        return paint_as_before(*w->painted, dc);
    }
    HBRUSH brush =
        asked != nullptr
            ? reinterpret_cast<HBRUSH>(SendMessageA(asked, message, reinterpret_cast<WPARAM>(dc),
                                                    reinterpret_cast<LPARAM>(wnd)))
            : nullptr;
    std::optional<COLORREF> colour = platform::gdi::brush_colour(brush);
    if (!colour) {
        brush = default_colours(dc, message);
        colour = platform::gdi::brush_colour(brush);
    }
    // Looked up again because the message may have run code that destroyed the window, which would
    // leave the earlier pointer dangling. The colours are read back from the context, where the
    // asked window or the defaults left them.
    if ((w = find(wnd)) != nullptr) {
        w->painted = PaintedColours{*colour, GetTextColor(dc), GetBkColor(dc), GetBkMode(dc)};
    }
    return brush;
}

void notify_parent(HWND control, WORD code) {
    Window* w = find(control);
    if (w == nullptr || w->parent == nullptr) {
        return;
    }
    // The low word keeps only the low 16 bits of the id: id 5 with code 2 gives 0x00020005, and id
    // -1 arrives as 0xFFFF.
    SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(WORD(w->id), code),
                 reinterpret_cast<LPARAM>(control));
}

}  // namespace platform::user::detail
