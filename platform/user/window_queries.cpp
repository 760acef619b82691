// A window's id, parent, text, rectangles, visibility, enabled and minimised state.
#include <algorithm>

#include "platform/device_scale.h"
#include "platform/gdi/gdi.h"
#include "platform/user/geometry.h"
#include "platform/user/painting.h"
#include "platform/user/rect_ops.h"
#include "platform/user/window.h"

namespace platform::user::detail {

namespace {

// Carries out the window calls that read or change one window's state. Rectangles, visibility and
// the enabled state come straight from the Window object, while text and check marks go by message
// to the window's procedure. Showing, hiding, minimising and restoring change the style and the
// TopLevel flags, mark what must be painted again and tell the backend. A message can run a
// handler that destroys the window, so a Window pointer must be looked up again after one is sent.
IconPixels pixels_of(HICON icon, int size) {
    return platform::gdi::is_icon(icon) ? platform::gdi::icon_pixels(icon, size) : IconPixels{};
}

}  // namespace

// Needs a window that already has its backing store, as the scale is read from it. An icon that is
// missing or refused is sent as empty pixels.
void show_icons(Window const& top) {
    TopLevel& t = *top.top;
    HICON const small = t.small_icon != nullptr ? t.small_icon : t.big_icon;
    // At the window's device scale, so a desktop showing it larger need not enlarge it.
    double const scale = surface_scale(t.backing);
    // At scale 2 the display gets pictures of 64 and 32 pixels instead of 32 and 16.
    backend().set_icons(t.surface, pixels_of(t.big_icon, device_length(32, scale)),
                        pixels_of(small, device_length(16, scale)));
}

void set_iconic(Window& top, bool iconic) {
    TopLevel& t = *top.top;
    // A repeated request neither asks for the icon nor paints again.
    if (t.iconic == iconic) {
        return;
    }
    // Taken now because the message below may destroy the window, and then neither `top` nor `t`
    // may be touched.
    HWND const handle = top.handle;
    // The flag and the style change before the message goes out, so a handler that asks IsIconic
    // gets the new state.
    t.iconic = iconic;
    top.style = iconic ? top.style | WS_MINIMIZE : top.style & ~WS_MINIMIZE;
    if (iconic && t.big_icon == nullptr) {
        // The picture of the minimised window, when it has no icon of its own.
        HICON const icon = reinterpret_cast<HICON>(SendMessageA(handle, WM_QUERYDRAGICON, 0, 0));
        Window* w = find(handle);
        if (w == nullptr) {
            return;
        }
        if (platform::gdi::is_icon(icon)) {
            // Kept as the window's own icon, so the next minimising does not ask again.
            w->top->big_icon = icon;
            show_icons(*w);
        }
    }
    if (Window* w = find(handle)) {
        invalidate(*w, client_rect(*w), true);
    }
}

}  // namespace platform::user::detail

using namespace platform::user::detail;

HWND GetDlgItem(HWND dialog, int id) {
    Window* w = find(dialog);
    if (w == nullptr) {
        return nullptr;
    }
    // Looks at direct children only, and the first with the id wins. The three statics of the
    // About box share IDC_STATIC, so asking for that id gives the icon, which comes first in the
    // template.
    auto const found = std::find_if(w->children.begin(), w->children.end(),
                                    [id](Child const& c) { return c.id == id; });
    return found != w->children.end() ? found->handle : nullptr;
}

int GetDlgCtrlID(HWND wnd) {
    Window* w = find(wnd);
    return w != nullptr ? w->id : 0;
}

HWND GetParent(HWND wnd) {
    Window* w = find(wnd);
    if (w == nullptr) {
        return nullptr;
    }
    return w->top ? w->top->owner : w->parent;
}

BOOL SetWindowTextA(HWND wnd, char const* text) {
    if (find(wnd) == nullptr) {
        return FALSE;
    }
    // A null text is sent as an empty string, so the procedure always gets a string to read.
    return SendMessageA(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""))
               ? TRUE
               : FALSE;
}

int GetWindowTextA(HWND wnd, char* buffer, int size) {
    // The size must be positive before the cast below: WPARAM is unsigned, and -1 would become a
    // huge buffer size.
    if (find(wnd) == nullptr || buffer == nullptr || size <= 0) {
        return 0;
    }
    // The size counts the terminating NUL: with copy_text's rule, "Hello" read into 4 chars leaves
    // "Hel" and gives 3.
    return static_cast<int>(
        SendMessageA(wnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND wnd) {
    if (find(wnd) == nullptr) {
        return 0;
    }
    return static_cast<int>(SendMessageA(wnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL GetClientRect(HWND wnd, RECT* rect) {
    Window* w = find(wnd);
    if (w == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = client_rect(*w);
    return TRUE;
}

BOOL GetWindowRect(HWND wnd, RECT* rect) {
    Window* w = find(wnd);
    if (w == nullptr || rect == nullptr) {
        return FALSE;
    }
    POINT const origin = surface_origin(*w);
    *rect = offset(client_rect(*w), origin.x, origin.y);
    return TRUE;
}

BOOL IsIconic(HWND wnd) {
    Window* w = find(wnd);
    return w != nullptr && w->top && w->top->iconic ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND wnd) {
    Window* w = find(wnd);
    return w != nullptr && is_visible(*w) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND wnd, int command) {
    Window* w = find(wnd);
    if (w == nullptr) {
        return FALSE;
    }
    // The window's own style bit only; unlike IsWindowVisible, it takes no account of hidden or
    // minimised ancestors.
    BOOL const was_visible = (w->style & WS_VISIBLE) != 0 ? TRUE : FALSE;
    switch (command) {
        case SW_HIDE:
        case SW_SHOW:
            if (command == SW_SHOW) {
                w->style |= WS_VISIBLE;
                invalidate(*w, client_rect(*w), true);
            } else {
                w->style &= ~WS_VISIBLE;
                // A hidden control uncovers its parent, so the parent paints that area again;
                // `rect` is already in the parent's coordinates.
                if (Window* parent = find(w->parent)) {
                    invalidate(*parent, w->rect, true);
                }
            }
            // Before attach_surface there is nothing on the display to show, and only the style
            // changes.
            if (w->top && w->top->surface != platform::kNoSurface) {
                w->top->shown = command == SW_SHOW;
                platform::user::backend().show(w->top->surface, w->top->shown);
                if (platform::user::WindowObserver* o = observer()) {
                    o->shown(wnd, command == SW_SHOW);
                }
            }
            break;
        case SW_MINIMIZE:
        case SW_RESTORE:
            if (w->top) {
                bool const iconic = command == SW_MINIMIZE;
                // Copied out first, since set_iconic may send a message that destroys the window,
                // after which `w` is no longer valid.
                platform::SurfaceId const surface = w->top->surface;
                set_iconic(*w, iconic);
                if (iconic) {
                    platform::user::backend().minimise(surface);
                } else {
                    platform::user::backend().restore(surface);
                }
            }
            break;
        default:
            break;
    }
    return was_visible;
}

BOOL EnableWindow(HWND wnd, BOOL enable) {
    Window* w = find(wnd);
    if (w == nullptr) {
        return FALSE;
    }
    BOOL const was_disabled = (w->style & WS_DISABLED) != 0 ? TRUE : FALSE;
    // The children's styles stay as they are; is_enabled finds a disabled ancestor by walking up.
    w->style = enable ? w->style & ~WS_DISABLED : w->style | WS_DISABLED;
    return was_disabled;
}

BOOL IsWindowEnabled(HWND wnd) {
    Window* w = find(wnd);
    return w != nullptr && is_enabled(*w) ? TRUE : FALSE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND const button = GetDlgItem(dialog, id);
    if (button == nullptr) {
        return FALSE;
    }
    SendMessageA(button, BM_SETCHECK, check, 0);
    return TRUE;
}
