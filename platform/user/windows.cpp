// The window table, creation and destruction, and the questions asked about a window's place.
#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "platform/device_scale.h"
#include "platform/gdi/gdi.h"
#include "platform/user/geometry.h"
#include "platform/user/menus.h"
#include "platform/user/rect_ops.h"
#include "platform/user/window.h"

namespace platform::user {

// Holds the layer's one State and takes windows through their lives. create_window enters a Window
// in the table and links it by handle to its parent or to the list of top-level windows;
// attach_surface then gives a top-level one its pixels and its place on the display.
// destroy_window takes all this apart, children first. Windows refer to each other by handle and
// look each other up at every step. The backend must be set before a surface is attached and stay
// set until those surfaces are destroyed.
void set_backend(Backend* b) {
    detail::state().backend = b;
    if (b != nullptr) {
        b->set_hold_close_handler(&detail::take_close_during_hold);
    }
}

Backend& backend() {
    Backend* const b = detail::state().backend;
    if (b == nullptr) {
        std::fprintf(stderr,
                     "window services: no display backend set (platform::user::set_backend)\n");
        std::abort();
    }
    return *b;
}

void set_destroy_observer(void (*observer)(HWND)) {
    detail::state().destroy_observer = observer;
}

void destroy_remaining_windows() {
    // Newest first. The list is read afresh each time because a destruction runs handlers that may
    // change it; forget takes out each window destroyed.
    while (!detail::state().top_levels.empty()) {
        detail::destroy_window(detail::state().top_levels.back());
    }
}

}  // namespace platform::user

namespace platform::user::detail {

State& state() {
    // Made at the first call, so it is ready whatever the order in which other static objects are
    // set up.
    static State s;
    return s;
}

Window* find_top_level_of_surface(SurfaceId surface) {
    for (HWND top : state().top_levels) {
        Window* w = find(top);
        if (w != nullptr && w->top->surface == surface) {
            return w;
        }
    }
    return nullptr;
}

Window* top_level_of(Window& wnd) {
    Window* w = &wnd;
    while (!w->top) {
        w = find(w->parent);
        assert(w != nullptr && "a child window outlived its parent");
    }
    return w;
}

// cppcheck-suppress constParameter ; handles are opaque: their pointee type is never defined
bool is_descendant_or_self(HWND ancestor, HWND wnd) {
    // Follows parents, not owners: a dialog is no descendant of the window that owns it.
    for (Window* w = find(wnd); w != nullptr; w = find(w->parent)) {
        if (w->handle == ancestor) {
            return true;
        }
    }
    return false;
}

bool is_enabled(Window const& wnd) {
    for (Window const* w = &wnd; w != nullptr; w = find(w->parent)) {
        if ((w->style & WS_DISABLED) != 0) {
            return false;
        }
    }
    return true;
}

bool is_visible(Window& wnd) {
    for (Window* w = &wnd; w != nullptr; w = find(w->parent)) {
        if ((w->style & WS_VISIBLE) == 0) {
            return false;
        }
        if (w->top) {
            // A minimised window itself still counts as visible; only what lies inside it does
            // not.
            return w == &wnd || !w->top->iconic;
        }
    }
    return false;
}

HWND create_window(WindowCreateParams params) {
    auto object = std::make_unique<Window>();
    // Used again after the move into the table, which hands over the pointer and leaves the object
    // where it is.
    Window& w = *object;
    w.kind = params.kind;
    w.proc = params.proc;
    w.parent = params.parent;
    w.id = params.id;
    w.style = params.style;
    w.ex_style = params.ex_style;
    w.rect = params.rect;
    if (w.kind == WindowKind::edit) {
        w.edit.set(params.text);
    } else {
        w.text = std::move(params.text);
    }
    if (params.parent == nullptr) {
        w.top = std::make_unique<TopLevel>();
    }
    HWND const handle = state().windows.add(std::move(object));
    w.handle = handle;
    if (Window* parent = find(params.parent)) {
        parent->children.push_back({handle, params.id});
    } else {
        state().top_levels.push_back(handle);
    }
    // Told last, when the handle and the links to the parent are in place, so the observer's
    // questions about the window get full answers.
    if (WindowObserver* o = observer()) {
        o->created(handle);
    }
    return handle;
}

cairo_surface_t* create_backing(int logical_width, int logical_height, double scale) {
    cairo_surface_t* backing =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, device_length(logical_width, scale),
                                   device_length(logical_height, scale));
    // Drawing goes on in logical units: 300 x 200 at scale 1.5 gives an image of 450 x 300 pixels
    // that is still drawn on as 300 x 200.
    cairo_surface_set_device_scale(backing, scale, scale);
    return backing;
}

void attach_surface(Window const& wnd, HWND owner) {
    TopLevel& top = *wnd.top;
    top.owner = owner;
    top.backing = create_backing(width(wnd.rect), height(wnd.rect), backend().scale());
    SurfaceCreateParams params;
    params.width = width(wnd.rect);
    params.height = height(wnd.rect);
    params.title = wnd.text;
    params.backing = top.backing;
    Window* owner_window = find(owner);
    params.owner = owner_window != nullptr ? owner_window->top->surface : kNoSurface;
    // A live owner is what makes the surface modal; a null or refused owner gives an independent
    // window.
    params.modal = owner_window != nullptr;
    params.background = GetSysColor(COLOR_3DFACE);
    top.surface = backend().create(params);
}

namespace {

// Clears the places in the State that could still name the window, so that focus, activation or
// capture never rests on a dead handle.
void forget(HWND wnd) {
    State& s = state();
    if (s.focus == wnd) {
        s.focus = nullptr;
    }
    if (s.active == wnd) {
        s.active = nullptr;
    }
    if (s.capture == wnd) {
        s.capture = nullptr;
    }
    std::erase(s.top_levels, wnd);
}

void release_top_level(TopLevel& top) {
    destroy_menu(top.system_menu);
    // The surface goes before the backing store, which the display was given when the surface was
    // created.
    if (top.surface != kNoSurface) {
        backend().destroy(top.surface);
    }
    if (top.backing != nullptr) {
        cairo_surface_destroy(top.backing);
    }
    // Only the font the layer made itself; the one in Window::font is not deleted here.
    if (top.own_font != nullptr) {
        DeleteObject(top.own_font);
    }
}

}  // namespace

void destroy_window(HWND wnd) {
    if (find(wnd) == nullptr) {
        return;
    }
    SendMessageA(wnd, WM_DESTROY, 0, 0);
    // Each call removes the child from this list, which is what ends the loop. The window is
    // looked up again every time, as a child's handlers may have destroyed it.
    for (Window* w = find(wnd); w != nullptr && !w->children.empty(); w = find(wnd)) {
        destroy_window(w->children.back().handle);
    }
    SendMessageA(wnd, WM_NCDESTROY, 0, 0);
    Window* w = find(wnd);
    if (w == nullptr) {
        return;
    }
    // The window is still in the table and linked to its parent here, so both observers can ask
    // about it.
    if (WindowObserver* o = observer()) {
        o->destroyed(wnd);
    }
    if (state().destroy_observer != nullptr) {
        state().destroy_observer(wnd);
    }
    forget(wnd);
    if (Window* parent = find(w->parent)) {
        std::erase_if(parent->children, [wnd](Child const& c) { return c.handle == wnd; });
    }
    if (w->top) {
        release_top_level(*w->top);
    }
    // Must come last: `w` points into the table's object until this line.
    state().windows.remove(wnd);
}

}  // namespace platform::user::detail
