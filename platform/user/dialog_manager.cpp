#include "platform/user/dialog_manager.h"

#include "platform/gdi/gdi.h"
#include "platform/user/control_colours.h"
#include "platform/user/geometry.h"

namespace platform::user::detail {

bool is_push_button(Window const& wnd) {
    DWORD const type = wnd.style & BS_TYPEMASK;
    return wnd.kind == WindowKind::button && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

bool is_check_box(Window const& wnd) {
    return wnd.kind == WindowKind::button && (wnd.style & BS_TYPEMASK) == BS_AUTOCHECKBOX;
}

namespace {

bool shown_and_enabled(Window const& control) {
    return (control.style & WS_VISIBLE) != 0 && is_enabled(control);
}

bool takes_tab(Window const& control) {
    return (control.style & WS_TABSTOP) != 0 && shown_and_enabled(control);
}

// A group runs from a control with WS_GROUP (or the first control) to the next one with it.
bool starts_group(Window const& dialog, std::size_t index) {
    Window const* c = find(dialog.children[index].handle);
    return index == 0 || (c != nullptr && (c->style & WS_GROUP) != 0);
}

// The control before (after) the one at `from` in its group, round within the group, passing
// over hidden and disabled ones; the one at `from` when no other one qualifies.
HWND next_group_item(Window const& dialog, std::size_t from, bool backward) {
    std::size_t first = from;
    while (!starts_group(dialog, first)) {
        --first;
    }
    std::size_t end = from + 1;
    while (end < dialog.children.size() && !starts_group(dialog, end)) {
        ++end;
    }
    std::size_t const size = end - first;
    std::size_t const offset = from - first;
    for (std::size_t step = 1; step < size; ++step) {
        std::size_t const i = first + (backward ? offset + size - step : offset + step) % size;
        Window const* c = find(dialog.children[i].handle);
        if (c != nullptr && shown_and_enabled(*c)) {
            return c->handle;
        }
    }
    return dialog.children[from].handle;
}

// The focused control of the dialog, if the focus is on one of its controls.
// cppcheck-suppress constParameter ; handles are opaque: their pointee type is never defined
Window* focused_control(HWND dialog) {
    Window* f = find(GetFocus());
    return f != nullptr && f->parent == dialog ? f : nullptr;
}

Window* default_push_button(Window const& dialog) {
    for (Child const& child : dialog.children) {
        Window* c = find(child.handle);
        if (c != nullptr && c->kind == WindowKind::button &&
            (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && is_enabled(*c)) {
            return c;
        }
    }
    return nullptr;
}

void command(HWND dialog, int id, HWND control) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
}

// Enter: the focused push button, else the default push button, else IDOK.
void enter(Window& dialog) {
    Window* focused = focused_control(dialog.handle);
    if (focused != nullptr && is_push_button(*focused)) {
        SendMessageA(focused->handle, BM_CLICK, 0, 0);
    } else if (Window* button = default_push_button(dialog)) {
        SendMessageA(button->handle, BM_CLICK, 0, 0);
    } else {
        command(dialog.handle, IDOK, GetDlgItem(dialog.handle, IDOK));
    }
}

bool space(HWND dialog) {
    Window* focused = focused_control(dialog);
    if (focused == nullptr || focused->kind != WindowKind::button) {
        return false;
    }
    SendMessageA(focused->handle, BM_CLICK, 0, 0);
    return true;
}

// Up and Left move the focus to the previous control of the focused control's group, Down and
// Right to the next one; a control that wants the arrows (an edit moves its caret) keeps them.
bool arrow(HWND dialog, UINT key) {
    Window* focused = focused_control(dialog);
    if (focused == nullptr) {
        return false;
    }
    HWND const from = focused->handle;
    if ((SendMessageA(from, WM_GETDLGCODE, key, 0) & DLGC_WANTARROWS) != 0) {
        return false;
    }
    Window const* d = find(dialog);
    if (d == nullptr) {
        return true;
    }
    for (std::size_t i = 0; i < d->children.size(); ++i) {
        if (d->children[i].handle == from) {
            SetFocus(next_group_item(*d, i, key == VK_UP || key == VK_LEFT));
            break;
        }
    }
    return true;
}

void fill_background(HWND dialog, HDC dc) {
    HBRUSH const brush = colours_from(dialog, dialog, dc, WM_CTLCOLORDLG);
    RECT client{};
    GetClientRect(dialog, &client);
    FillRect(dc, &client, brush);
}

// A dialog that becomes active gives the focus back to the control that had it; the first tab
// stop when none had it yet.
void activate(Window& dialog, WPARAM state) {
    TopLevel& top = *dialog.top;
    if (LOWORD(state) == WA_INACTIVE) {
        HWND const focus = GetFocus();
        top.saved_focus =
            focus != nullptr && is_descendant_or_self(dialog.handle, focus) ? focus : nullptr;
        return;
    }
    HWND target = top.saved_focus;
    if (target == nullptr || !IsWindow(target)) {
        target = next_tab_stop(dialog, nullptr, false);
    }
    SetFocus(target != nullptr ? target : dialog.handle);
}

}  // namespace

// cppcheck-suppress constParameter ; handles are opaque: their pointee type is never defined
HWND next_tab_stop(Window& dialog, HWND from, bool backward) {
    std::size_t const count = dialog.children.size();
    std::size_t start = backward ? 0 : count - 1;  // so that the first step lands on an end
    for (std::size_t i = 0; i < count; ++i) {
        if (dialog.children[i].handle == from) {
            start = i;
            break;
        }
    }
    for (std::size_t step = 1; step <= count; ++step) {
        std::size_t const i = backward ? (start + count - step) % count : (start + step) % count;
        Window* c = find(dialog.children[i].handle);
        if (c != nullptr && takes_tab(*c)) {
            return c->handle;
        }
    }
    return nullptr;
}

bool dialog_key(HWND dialog, UINT key, unsigned modifiers) {
    Window* d = find(dialog);
    if (d == nullptr || (modifiers & (kAlt | kControl)) != 0) {
        return false;
    }
    switch (key) {
        case VK_TAB: {
            Window* focused = focused_control(dialog);
            HWND const next = next_tab_stop(*d, focused != nullptr ? focused->handle : nullptr,
                                            (modifiers & kShift) != 0);
            if (next != nullptr) {
                SetFocus(next);
            }
            return true;
        }
        case VK_RETURN:
            enter(*d);
            return true;
        case VK_ESCAPE:
            command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
            return true;
        case VK_SPACE:
            return space(dialog);
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            return arrow(dialog, key);
        case VK_F1:
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(WORD(ID_HELP), 0), 0);
            return true;
        default:
            return false;
    }
}

}  // namespace platform::user::detail

using namespace platform::user::detail;

LRESULT DefDlgProcA(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(wnd);
    if (w == nullptr) {
        return 0;
    }
    switch (message) {
        case WM_CLOSE:
            command(wnd, IDCANCEL, GetDlgItem(wnd, IDCANCEL));
            return 0;
        case WM_ERASEBKGND:
        case WM_ICONERASEBKGND:
            fill_background(wnd, reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_ACTIVATE:
            if (w->top) {
                activate(*w, wParam);
            }
            return 0;
        case WM_SETFOCUS:
            return 0;
        default:
            return DefWindowProcA(wnd, message, wParam, lParam);
    }
}
