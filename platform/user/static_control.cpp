// Static controls: a line of text ('&' underlines the next letter unless SS_NOPREFIX) or an icon.
#include "platform/gdi/gdi.h"
#include "platform/user/control_colours.h"
#include "platform/user/geometry.h"
#include "platform/user/painting.h"
#include "platform/user/window.h"

namespace platform::user::detail {

namespace {

// The type is a number within the style bits, so it is masked out and compared whole.
bool is_icon_static(Window const& w) {
    return (w.style & SS_TYPEMASK) == SS_ICON;
}

LRESULT paint(HWND wnd) {
    PAINTSTRUCT ps;
    HDC const dc = BeginPaint(wnd, &ps);
    // The parent's procedure chooses the colours and may destroy this control, so the window is
    // looked up only afterwards. EndPaint runs in either case, to release the context.
    HBRUSH const brush = ask_colours(wnd, dc, WM_CTLCOLORSTATIC);
    if (Window* w = find(wnd)) {
        RECT client = client_rect(*w);
        // The background is filled here with the parent's brush, under the icon as well as the
        // text.
        FillRect(dc, &client, brush);
        if (is_icon_static(*w)) {
            if (w->icon != nullptr) {
                DrawIcon(dc, 0, 0, w->icon);
            }
        } else {
            SelectObject(dc, w->font);
            UINT const prefix = (w->style & SS_NOPREFIX) != 0 ? DT_NOPREFIX : 0;
            DrawTextA(dc, w->text.c_str(), static_cast<int>(w->text.size()), &client,
                      DT_LEFT | DT_SINGLELINE | prefix);
        }
    }
    EndPaint(wnd, &ps);
    return 0;
}

// Hands the previous icon back without destroying it; what becomes of it is up to the sender.
LRESULT set_icon(Window& w, HICON icon) {
    HICON const previous = w.icon;
    w.icon = icon;
    invalidate(w, client_rect(w), true);
    return reinterpret_cast<LRESULT>(previous);
}

}  // namespace

LRESULT static_procedure(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(wnd);
    if (w == nullptr) {
        return 0;
    }
    switch (message) {
        case WM_SETTEXT:
            return set_label(*w, lParam);
        case WM_PAINT:
            return paint(wnd);
        case WM_ERASEBKGND:
            // Claims the background as erased, so that BeginPaint leaves `fErase` FALSE; `paint`
            // fills the whole client area itself.
            return 1;
        case STM_SETICON:
            return set_icon(*w, reinterpret_cast<HICON>(wParam));
        default:
            return DefWindowProcA(wnd, message, wParam, lParam);
    }
}

}  // namespace platform::user::detail
