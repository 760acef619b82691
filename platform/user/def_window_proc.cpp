// The default processing of every window's messages.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/control_colours.h"
#include "platform/user/geometry.h"
#include "platform/user/menus.h"
#include "platform/user/painting.h"
#include "platform/user/window.h"

namespace platform::user::detail {

// Copies at most size - 1 bytes and adds the terminator, which the result does not count: "hello"
// with size 4 gives "hel" and returns 3.
LRESULT copy_text(std::string const& text, WPARAM size, LPARAM buffer) {
    auto* out = reinterpret_cast<char*>(buffer);
    // With size 0 there is no room even for the terminator, and size - 1 would wrap to a huge
    // count.
    if (out == nullptr || size == 0) {
        return 0;
    }
    std::size_t const count = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

namespace {

// A null text empties it. Only a top-level window that already has a surface passes the text on as
// its title; otherwise it is just stored.
LRESULT set_text(Window& w, char const* text) {
    w.text = text != nullptr ? text : "";
    if (w.top && w.top->surface != kNoSurface) {
        backend().set_title(w.top->surface, w.text);
    }
    if (WindowObserver* o = observer()) {
        o->text_changed(w.handle);
    }
    return TRUE;
}

// Stores the icon even while there is no surface to show it on, and returns the one it replaces.
// Any value of which other than ICON_BIG means the small icon; a child window has no slots and
// gets 0.
LRESULT set_icon(Window& w, WPARAM which, HICON icon) {
    if (!w.top) {
        return 0;
    }
    HICON& slot = which == ICON_BIG ? w.top->big_icon : w.top->small_icon;
    HICON const previous = slot;
    slot = icon;
    if (w.top->surface != kNoSurface) {
        show_icons(w);
    }
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT system_command(Window const& top, WPARAM command) {
    HWND const handle = top.handle;
    // The low four bits of a system command are reserved for internal use, so they are masked off
    // first: 0xF063 is still SC_CLOSE, 0xF060.
    switch (command & 0xFFF0) {
        case SC_CLOSE:
            // Closing goes through WM_CLOSE, so that the window's own procedure can ask or refuse
            // before the default destroys it.
            SendMessageA(handle, WM_CLOSE, 0, 0);
            break;
        case SC_KEYMENU:
            open_system_menu(handle, {0, 0}, true);
            break;
        case SC_MINIMIZE:
            ShowWindow(handle, SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(handle, SW_RESTORE);
            break;
        default:
            break;
    }
    return 0;
}

// A key pressed in a child acts on its top-level window. It is sent as WM_SYSCOMMAND and not
// carried out here, so that window's procedure can handle the command itself.
LRESULT system_key(Window& w, WPARAM key) {
    HWND const top = top_level_of(w)->handle;
    if (key == VK_F4) {
        SendMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (key == VK_SPACE) {
        SendMessageA(top, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    }
    return 0;
}

// A child passes the request up; a window with a system menu opens it for the keyboard (lParam
// -1), where and as Alt+Space opens it.
LRESULT context_menu(Window& w, WPARAM wParam, LPARAM lParam) {
    // Sending to the parent gives each ancestor's procedure its turn, until one handles the
    // message or the top-level window is reached.
    if (!w.top) {
        return SendMessageA(w.parent, WM_CONTEXTMENU, wParam, lParam);
    }
    if (lParam == LPARAM(-1) && (w.style & WS_SYSMENU) != 0) {
        SendMessageA(w.handle, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    }
    return 0;
}

// Draws nothing, but the BeginPaint and EndPaint pair marks the window as painted; without it
// WM_PAINT would keep coming.
LRESULT paint(HWND wnd) {
    PAINTSTRUCT ps;
    BeginPaint(wnd, &ps);
    EndPaint(wnd, &ps);
    return 0;
}

}  // namespace

}  // namespace platform::user::detail

using namespace platform::user::detail;

LRESULT DefWindowProcA(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(wnd);
    if (w == nullptr) {
        return 0;
    }
    switch (message) {
        case WM_SETTEXT:
            return set_text(*w, reinterpret_cast<char const*>(lParam));
        case WM_GETTEXT:
            return copy_text(w->text, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_PAINT:
            return paint(wnd);
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            // A parent that leaves a colour message to the default ends up here, so the control
            // that asked still gets a brush. The context arrives in wParam.
            return reinterpret_cast<LRESULT>(
                default_colours(reinterpret_cast<HDC>(wParam), message));
        case WM_SETFONT:
            w->font = reinterpret_cast<HFONT>(wParam);
            // The caller chooses whether to redraw: with lParam 0 the new font appears at the next
            // paint.
            if (lParam != 0) {
                invalidate(*w, client_rect(*w), true);
            }
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(w->font);
        case WM_SETICON:
            return set_icon(*w, wParam, reinterpret_cast<HICON>(lParam));
        case WM_SYSCOMMAND:
            // Sent to a child, the command still acts on its top-level window.
            return system_command(*top_level_of(*w), wParam);
        case WM_CLOSE:
            // The window may be gone after this call, so w is not touched again.
            DestroyWindow(wnd);
            return 0;
        case WM_CONTEXTMENU:
            return context_menu(*w, wParam, lParam);
        case WM_RBUTTONUP:
            if (w->top && (w->style & WS_SYSMENU) != 0) {
                open_system_menu(wnd, point_of(lParam), false);
            }
            return 0;
        case WM_SYSKEYDOWN:
            return system_key(*w, wParam);
        case WM_ACTIVATE:
            // The low word alone tells how the window is activated; the high word carries the
            // minimized state.
            if (LOWORD(wParam) != WA_INACTIVE) {
                SetFocus(wnd);
            }
            return 0;
        default:
            return 0;
    }
}
