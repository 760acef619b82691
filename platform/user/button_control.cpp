// Push buttons (plain and default) and automatic check boxes. A check box asks its parent for
// colours with WM_CTLCOLORSTATIC, as it draws on the dialog's background; push buttons with
// WM_CTLCOLORBTN.
#include "platform/gdi/gdi.h"
#include "platform/user/control_colours.h"
#include "platform/user/dialog_manager.h"
#include "platform/user/geometry.h"
#include "platform/user/painting.h"
#include "platform/user/rect_ops.h"
#include "platform/user/window.h"

namespace platform::user::detail {

namespace {

// The strokes of draw_check_mark are laid out for a box of this size, so the two must change
// together.
constexpr LONG kCheckSize = 13;
constexpr LONG kCheckGap = 4;

RECT deflate(RECT r, LONG by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// Draws from the outside in. The frame of a default button takes one pixel on each side, and the
// edge, label and focus rectangle are all measured from what remains.
void draw_push_button(Window& w, HDC dc, bool focused) {
    RECT frame = client_rect(w);
    // The button type is a number within the style's low bits, not a flag, so it is masked out and
    // compared whole.
    if ((w.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        FrameRect(dc, &frame, GetSysColorBrush(COLOR_3DDKSHADOW));
        frame = deflate(frame, 1);
    }
    DrawEdge(dc, &frame, w.pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT label = deflate(frame, 2);
    if (w.pressed) {
        // The label moves with the sunken face, one pixel right and down.
        label = offset(label, 1, 1);
    }
    DrawTextA(dc, w.text.c_str(), static_cast<int>(w.text.size()), &label,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (focused) {
        RECT const focus = deflate(frame, 3);
        DrawFocusRect(dc, &focus);
    }
}

void draw_check_mark(HDC dc, RECT const& box) {
    cairo_t* cr = platform::gdi::cairo(dc);
    COLORREF const ink = GetSysColor(COLOR_WINDOWTEXT);
    cairo_set_source_rgb(cr, GetRValue(ink) / 255.0, GetGValue(ink) / 255.0,
                         GetBValue(ink) / 255.0);
    cairo_set_line_width(cr, 2);
    // A short stroke down to (5.5, 9) and a longer one up to (10, 3.5), measured from the box's
    // top left corner.
    cairo_move_to(cr, box.left + 3, box.top + 6);
    cairo_line_to(cr, box.left + 5.5, box.top + 9);
    cairo_line_to(cr, box.left + 10, box.top + 3.5);
    cairo_stroke(cr);
}

void draw_check_box(Window& w, HDC dc, bool focused) {
    RECT const client = client_rect(w);
    // Centres the box vertically: a client height of 21 gives (21 - 13) / 2 = 4, so the box spans
    // 4 to 17.
    LONG const top = (height(client) - kCheckSize) / 2;
    RECT box{0, top, kCheckSize, top + kCheckSize};
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
    if (w.checked) {
        draw_check_mark(dc, box);
    }
    RECT label{kCheckSize + kCheckGap, 0, client.right, client.bottom};
    DrawTextA(dc, w.text.c_str(), static_cast<int>(w.text.size()), &label,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (focused) {
        // The focus rectangle fits the text and not the whole label area, so the text is measured
        // with the font that paint has selected into the context.
        SIZE extent{};
        GetTextExtentPoint32A(dc, w.text.c_str(), static_cast<int>(w.text.size()), &extent);
        LONG const text_top = (height(client) - extent.cy) / 2;
        RECT const focus{label.left - 1, text_top - 1, label.left + extent.cx + 1,
                         text_top + extent.cy + 1};
        DrawFocusRect(dc, &focus);
    }
}

LRESULT paint(HWND wnd) {
    PAINTSTRUCT ps;
    HDC const dc = BeginPaint(wnd, &ps);
    Window* w = find(wnd);
    bool const check_box = w != nullptr && is_check_box(*w);
    HBRUSH const brush = ask_colours(wnd, dc, check_box ? WM_CTLCOLORSTATIC : WM_CTLCOLORBTN);
    // The parent's colour handler may have destroyed the button, so the pointer from before the
    // call cannot be used again. EndPaint runs in either case to match BeginPaint.
    w = find(wnd);
    if (w != nullptr) {
        RECT const client = client_rect(*w);
        // Fills the whole client area, which is why WM_ERASEBKGND has nothing left to do.
        FillRect(dc, &client, brush);
        SelectObject(dc, w->font);
        if (check_box) {
            draw_check_box(*w, dc, GetFocus() == wnd);
        } else {
            draw_push_button(*w, dc, GetFocus() == wnd);
        }
    }
    EndPaint(wnd, &ps);
    return 0;
}

// Shared by a click and BM_SETCHECK. An unchanged state causes neither a repaint nor a call of the
// observer, and the parent is not told here: only click sends BN_CLICKED.
void set_checked(Window& w, bool checked) {
    if (w.checked == checked) {
        return;
    }
    w.checked = checked;
    invalidate(w, client_rect(w), true);
    if (WindowObserver* o = observer()) {
        o->check_changed(w.handle);
    }
}

// The button does what a click does: a check box toggles, then the parent hears BN_CLICKED. The
// button is shown in its new state (released, ticked) first: the parent's handler may hold the
// thread for a long time.
void click(Window& w) {
    // Painting and the parent's handler can run code that destroys the button, so from
    // UpdateWindow on only the handle is used, never w.
    HWND const handle = w.handle;
    if (is_check_box(w)) {
        set_checked(w, !w.checked);
    }
    UpdateWindow(handle);
    notify_parent(handle, BN_CLICKED);
}

void set_pressed(Window& w, bool pressed) {
    if (w.pressed != pressed) {
        w.pressed = pressed;
        invalidate(w, client_rect(w), true);
    }
}

LRESULT button_down(HWND wnd) {
    // A focus change runs other window procedures, which may destroy this button; it is looked up
    // only afterwards.
    SetFocus(wnd);
    if (Window* w = find(wnd)) {
        set_pressed(*w, true);
    }
    return 0;
}

// A release is a click only if the button is still pressed and the pointer is inside it. The
// pressed state is cleared before click, so the repaint there shows the button released.
LRESULT button_up(Window& w, LPARAM lParam) {
    if (!w.pressed) {
        return 0;
    }
    set_pressed(w, false);
    POINT const p = point_of(lParam);
    if (contains(client_rect(w), p.x, p.y)) {
        click(w);
    }
    return 0;
}

}  // namespace

LRESULT button_procedure(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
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
            return 1;
        case WM_SETFOCUS:
            invalidate(*w, client_rect(*w), true);
            return 0;
        case WM_KILLFOCUS:
            // Losing the focus cancels the press, so a release that follows directly does not
            // click. The repaint is needed even if nothing was pressed, to remove the focus
            // rectangle.
            w->pressed = false;
            invalidate(*w, client_rect(*w), true);
            return 0;
        case WM_LBUTTONDOWN:
            return button_down(wnd);
        case WM_MOUSEMOVE:
            // Only a drag that holds the capture changes the pressed look: it goes when the
            // pointer leaves the button and comes back when it returns. Mere hovering does
            // nothing.
            if (state().capture == wnd) {
                POINT const p = point_of(lParam);
                set_pressed(*w, contains(client_rect(*w), p.x, p.y));
            }
            return 0;
        case WM_LBUTTONUP:
            return button_up(*w, lParam);
        case BM_CLICK:
            // Goes straight to the click, with no pressed look and no change of focus.
            click(*w);
            return 0;
        case BM_GETCHECK:
            return LRESULT(w->checked ? BST_CHECKED : BST_UNCHECKED);
        case BM_SETCHECK:
            // Any value other than BST_CHECKED clears the tick.
            set_checked(*w, wParam == BST_CHECKED);
            return 0;
        default:
            return DefWindowProcA(wnd, message, wParam, lParam);
    }
}

}  // namespace platform::user::detail
