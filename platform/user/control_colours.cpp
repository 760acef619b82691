/*
 * Lets a parent decide how its controls are coloured: it gets the control's context by message,
 * may set colours on it and answers with a brush. Without a usable brush, default_colours sets the
 * context up instead. Notifications travel to the parent the same way.
 */
#include "platform/user/control_colours.h"

#include "platform/gdi/gdi.h"

namespace platform::user::detail {

HBRUSH default_colours(HDC dc, UINT message) {
    bool const edit = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    int const text = edit ? COLOR_WINDOWTEXT : COLOR_BTNTEXT;
    int const background = edit ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(dc, GetSysColor(text));
    SetBkColor(dc, GetSysColor(background));
    return GetSysColorBrush(background);
}

HBRUSH ask_colours(HWND control, HDC dc, UINT message) {
    Window* w = find(control);
    HWND const parent = w != nullptr ? w->parent : nullptr;
    if (parent != nullptr) {
        HBRUSH const brush = reinterpret_cast<HBRUSH>(SendMessageA(
            parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
        // The answer is whatever number the parent's procedure returned, so it must prove to be a
        // brush before use. On fallback, text and background colours the parent had set are
        // overwritten.
        if (platform::gdi::is_brush(brush)) {
            return brush;
        }
    }
    return default_colours(dc, message);
}

void notify_parent(HWND control, WORD code) {
    Window* w = find(control);
    if (w == nullptr || w->parent == nullptr) {
        return;
    }
    SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(WORD(w->id), code),
                 reinterpret_cast<LPARAM>(control));
}

}  // namespace platform::user::detail
