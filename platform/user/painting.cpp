#include "platform/user/painting.h"

#include <cairo.h>

#include "platform/gdi/gdi.h"
#include "platform/user/busy.h"
#include "platform/user/geometry.h"
#include "platform/user/rect_ops.h"

namespace platform::user::detail {

LRESULT set_label(Window& wnd, LPARAM text) {
    wnd.text = text != 0 ? reinterpret_cast<char const*>(text) : "";
    invalidate(wnd, client_rect(wnd), true);
    if (WindowObserver* o = observer()) {
        o->text_changed(wnd.handle);
    }
    return TRUE;
}

void invalidate(Window& wnd, RECT const& area, bool erase) {
    if (is_empty(area)) {
        return;
    }
    wnd.as_shown = false;
    wnd.invalid = unite(wnd.invalid, area);
    wnd.erase = wnd.erase || erase;
    // Windows do not clip their children: what the parent paints covers them, so they repaint.
    for (Child const& child : wnd.children) {
        if (Window* c = find(child.handle)) {
            invalidate(*c, intersect(offset(area, -c->rect.left, -c->rect.top), client_rect(*c)),
                       erase);
        }
    }
}

void invalidate_as_shown(Window& wnd, bool erase) {
    invalidate(wnd, client_rect(wnd), erase);
    wnd.as_shown = true;
    for (Child const& child : wnd.children) {
        if (Window* c = find(child.handle)) {
            invalidate_as_shown(*c, erase);
        }
    }
}

void paint_tree(HWND wnd) {
    Window* w = find(wnd);
    if (w == nullptr || !is_visible(*w)) {
        return;
    }
    if (!is_empty(w->invalid)) {
        SendMessageA(wnd, WM_PAINT, 0, 0);
        w = find(wnd);
        if (w == nullptr) {
            return;
        }
        // A procedure that paints nothing still leaves the window valid.
        w->invalid = {};
        w->erase = false;
        w->as_shown = false;
    }
    // Later controls lie under earlier ones: paint from the last up.
    for (std::size_t i = w->children.size(); i-- > 0;) {
        w = find(wnd);
        if (w == nullptr) {
            return;
        }
        if (i < w->children.size()) {
            paint_tree(w->children[i].handle);
        }
    }
}

// Needs a top-level window. While it is not shown, its dirty area is kept for a later present.
void present_dirty(Window const& top) {
    TopLevel& t = *top.top;
    if (!t.shown || is_empty(t.dirty)) {
        return;
    }
    RECT const dirty = t.dirty;
    // Cleared before the call, so that whatever becomes dirty during it counts for the next
    // present.
    t.dirty = {};
    backend().present(t.surface, dirty);
    // This may leave by an exception (ClosedDuringHold in user.h), so it comes last, when the
    // dirty area is already settled.
    end_if_closed_during_hold();
}

void paint_all() {
    State& s = state();
    // The size is read afresh each round, since a procedure may open or close top-level windows.
    for (std::size_t i = 0; i < s.top_levels.size(); ++i) {
        HWND const top = s.top_levels[i];
        paint_tree(top);
        if (Window* t = find(top)) {
            present_dirty(*t);
        }
    }
}

// What the program asked to be painted is painted first, with its colours asked anew; then the
// whole window again at the new scale, as it is shown.
void repaint_at_scale(Window& top, double scale) {
    HWND const handle = top.handle;
    paint_tree(handle);
    Window* w = find(handle);
    if (w == nullptr) {
        return;
    }
    cairo_surface_t* const old = w->top->backing;
    w->top->backing = create_backing(width(w->rect), height(w->rect), scale);
    invalidate_as_shown(*w, true);
    paint_tree(handle);
    // A procedure may have destroyed the window meanwhile, and its new backing store with it.
    if ((w = find(handle)) != nullptr) {
        TopLevel& t = *w->top;
        t.dirty = {};  // all of it is shown with the new backing store
        backend().replace_backing(t.surface, t.backing);
        if (t.big_icon != nullptr || t.small_icon != nullptr) {
            show_icons(*w);  // at the window's new device scale
        }
    }
    cairo_surface_destroy(old);
}

}  // namespace platform::user::detail

using namespace platform::user::detail;

BOOL InvalidateRect(HWND wnd, RECT const* rect, BOOL erase) {
    Window* w = find(wnd);
    if (w == nullptr) {
        return FALSE;
    }
    RECT const client = client_rect(*w);
    invalidate(*w, rect != nullptr ? intersect(*rect, client) : client, erase != FALSE);
    return TRUE;
}

BOOL UpdateWindow(HWND wnd) {
    Window* w = find(wnd);
    if (w == nullptr) {
        return FALSE;
    }
    if (!is_visible(*w)) {
        return TRUE;
    }
    held_by_repaint();
    HWND const top = top_level_of(*w)->handle;
    paint_tree(wnd);
    if (Window* t = find(top)) {
        present_dirty(*t);
    }
    return TRUE;
}

HDC GetDC(HWND wnd) {
    Window* w = find(wnd);
    if (w == nullptr) {
        return nullptr;
    }
    return platform::gdi::create_dc(top_level_of(*w)->top->backing, surface_origin(*w),
                                    surface_clip(*w));
}

// The context does not tell where it was drawn on, so the window's whole clip area becomes dirty.
// The context is destroyed even if the window is already gone.
int ReleaseDC(HWND wnd, HDC dc) {
    if (!platform::gdi::is_dc(dc)) {
        return 0;
    }
    // What was drawn reaches the display with the window's next present.
    if (Window* w = find(wnd)) {
        TopLevel& top = *top_level_of(*w)->top;
        top.dirty = unite(top.dirty, surface_clip(*w));
    }
    platform::gdi::destroy_dc(dc);
    return 1;
}

HDC BeginPaint(HWND wnd, PAINTSTRUCT* paint) {
    Window* w = find(wnd);
    if (w == nullptr || paint == nullptr) {
        return nullptr;
    }
    TopLevel& top = *top_level_of(*w)->top;
    POINT const origin = surface_origin(*w);
    RECT const area = intersect(w->invalid, client_rect(*w));
    // The invalid area moves from the window's coordinates to those of the backing store: with the
    // origin at (20,30), {0,0,50,10} becomes {20,30,70,40}.
    RECT const clip = intersect(surface_clip(*w), offset(area, origin.x, origin.y));
    bool const erase = w->erase;
    // The window counts as valid from here on, so EndPaint has only the context to release. This
    // is done before the erase message, after which `w` is not used again.
    w->invalid = {};
    w->erase = false;
    top.dirty = unite(top.dirty, clip);
    HDC const dc = platform::gdi::create_dc(top.backing, origin, clip);
    paint->hdc = dc;
    paint->rcPaint = area;
    paint->fErase = FALSE;
    if (erase && dc != nullptr) {
        UINT const message = w->top && w->top->iconic ? WM_ICONERASEBKGND : WM_ERASEBKGND;
        bool const erased = SendMessageA(wnd, message, reinterpret_cast<WPARAM>(dc), 0) != 0;
        // A result of 0 means that the procedure did not erase; `fErase` then leaves that to the
        // caller.
        paint->fErase = erased ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND /*wnd*/, PAINTSTRUCT const* paint) {
    if (paint == nullptr || !platform::gdi::is_dc(paint->hdc)) {
        return FALSE;
    }
    platform::gdi::destroy_dc(paint->hdc);
    return TRUE;
}
