#include "platform/backend/x11/x11_backend.h"

#include <X11/Xatom.h>
#include <X11/Xlocale.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>

#include "platform/backend/common/cursor_theme.h"
#include "platform/backend/contract.h"
#include "platform/backend/x11/connection_lost.h"
#include "platform/backend/x11/desktop_settings.h"
#include "platform/backend/x11/placement.h"
#include "platform/backend/x11/send_requests.h"
#include "platform/backend/x11/shm_images.h"
#include "platform/backend/x11/startup_notification.h"
#include "platform/backend/x11/window_properties.h"
#include "platform/backend/x11/x11_surface.h"
#include "platform/device_scale.h"

namespace platform {
namespace {

constexpr std::string_view kName = "X11Backend";

constexpr long kEventMask = ExposureMask | StructureNotifyMask | PropertyChangeMask |
                            FocusChangeMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask;
constexpr unsigned kPointerMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
// Longest wait for the server to map a window being shown.
constexpr auto kMapTimeout = std::chrono::seconds(1);
// While the program holds the thread with a run of presents, the connection is read at least
// this often, so that pings are answered within a few milliseconds. A read that finds nothing
// costs one system call and never blocks.
constexpr auto kServiceInterval = std::chrono::milliseconds(2);

// Compose and dead keys need a locale that the input method supports; the plain C locale has
// no composition table, so it is replaced by its UTF-8 variant.
void prepare_locale() {
    char const* const locale = std::setlocale(LC_CTYPE, "");
    std::string_view const name = locale ? locale : "C";
    if (name == "C" || name == "POSIX" || !XSupportsLocale()) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    XSetLocaleModifiers("");
}

// X_SetInputFocus of <X11/Xproto.h>, whose BOOL clashes with the layer's.
constexpr unsigned char kSetInputFocusRequest = 42;

// Races with the server (a focus request on a window that the window manager has not shown yet,
// a window gone while a request was on its way) are harmless; anything else is reported.
int on_x_error(Display* display, XErrorEvent* error) {
    bool const race =
        error->error_code == BadWindow ||
        (error->error_code == BadMatch && error->request_code == kSetInputFocusRequest);
    if (!race) {
        char text[160];
        XGetErrorText(display, error->error_code, text, sizeof text);
        std::fprintf(stderr, "X11 error: %s (request %d)\n", text, error->request_code);
    }
    return 0;
}

// The backing store's pixels are 32-bit 0x00RRGGBB words in host order.
bool holds_backing_pixels(Visual const* visual, int depth) {
    return (depth == 24 || depth == 32) && visual->c_class == TrueColor &&
           visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
           visual->blue_mask == 0xFF;
}

unsigned long pixel_of(COLORREF colour) {
    return (unsigned long)GetRValue(colour) << 16 | (unsigned long)GetGValue(colour) << 8 |
           GetBValue(colour);
}

XImage* image_over(Display* display, Visual* visual, int depth, cairo_surface_t* backing) {
    // create has checked the backing store's kind and format.
    XImage* image = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(cairo_image_surface_get_data(backing)),
                                 unsigned(cairo_image_surface_get_width(backing)),
                                 unsigned(cairo_image_surface_get_height(backing)), 32,
                                 cairo_image_surface_get_stride(backing));
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return image;
}

}  // namespace

std::unique_ptr<X11Backend> X11Backend::open(WindowClass window_class, char const* display_name,
                                             std::optional<double> scale) {
    prepare_locale();
    Display* connection = XOpenDisplay(display_name);
    if (!connection) {
        return nullptr;
    }
    return std::unique_ptr<X11Backend>(new X11Backend(connection, std::move(window_class), scale));
}

X11Backend::X11Backend(Display* display, WindowClass window_class, std::optional<double> scale)
    : UnixBackend(kServiceInterval),
      display_(display),
      screen_(DefaultScreen(display)),
      root_(RootWindow(display, screen_)),
      atoms_(display),
      window_class_(std::move(window_class)),
      settings_(display, screen_),
      surfaces_(kName) {
    XSetErrorHandler(on_x_error);
    x11::end_on_lost_connection(window_class_.instance);
    if (holds_backing_pixels(DefaultVisual(display, screen_), DefaultDepth(display, screen_))) {
        visual_ = DefaultVisual(display, screen_);
        depth_ = DefaultDepth(display, screen_);
        colormap_ = DefaultColormap(display, screen_);
    } else {
        XVisualInfo info{};
        if (!XMatchVisualInfo(display, screen_, 24, TrueColor, &info) ||
            !holds_backing_pixels(info.visual, info.depth)) {
            XCloseDisplay(display);
            throw std::runtime_error("the X display offers no 24-bit true-colour visual");
        }
        visual_ = info.visual;
        depth_ = info.depth;
        colormap_ = XCreateColormap(display, root_, visual_, AllocNone);
    }
    shm_images_ = x11::ShmImages::attach(display, visual_, depth_);
    char const* const resources = XResourceManagerString(display);
    desktop_scale_ = x11::desktop_scale(std::getenv("GDK_SCALE"), resources ? resources : "");
    scale_ = scale.value_or(desktop_scale_);
    caret_blink_time_ = x11::caret_blink_time(settings_.settings());
    user_time_ = x11::startup_time(startup_id_.value());
}

X11Backend::~X11Backend() {
    while (!surfaces_.empty()) {
        destroy(surfaces_.back().id);
    }
    if (input_method_) {
        XCloseIM(input_method_);
    }
    for (::Cursor const cursor : cursors_) {
        if (cursor != None) {
            XFreeCursor(display_, cursor);
        }
    }
    if (colormap_ != DefaultColormap(display_, screen_)) {
        XFreeColormap(display_, colormap_);
    }
    shm_images_.reset();
    XCloseDisplay(display_);
}

SurfaceId X11Backend::create(SurfaceCreateParams const& params) {
    contract::check_backing(kName, params);
    Window const owner = params.owner != kNoSurface ? surface(params.owner, "create").window : None;
    auto s = std::make_unique<x11::Surface>();
    s->id = surfaces_.new_id();
    s->kind = params.kind;
    s->backing = params.backing;
    s->scale = surface_scale(params.backing);
    s->image = image_over(display_, visual_, depth_, params.backing);
    bool const popup = params.kind == SurfaceKind::popup;

    POINT const at = placement(params, owner, s->image->width, s->image->height);
    s->background = pixel_of(params.background);
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = colormap_;
    attributes.event_mask = kEventMask;
    attributes.bit_gravity = NorthWestGravity;
    attributes.override_redirect = popup ? True : False;
    s->window = XCreateWindow(
        display_, root_, at.x, at.y, unsigned(std::max(s->image->width, 1)),
        unsigned(std::max(s->image->height, 1)), 0, depth_, InputOutput, visual_,
        CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask | CWBitGravity | CWOverrideRedirect,
        &attributes);
    s->origin = at;
    s->gc = XCreateGC(display_, s->window, 0, nullptr);
    if (popup) {
        x11::set_popup_properties(display_, s->window, atoms_, window_class_, owner);
    } else {
        attach_input_context(*s);
        // The window manager sees device pixels.
        SurfaceCreateParams device_params = params;
        device_params.width = s->image->width;
        device_params.height = s->image->height;
        x11::set_initial_properties(display_, s->window, atoms_, device_params, window_class_,
                                    {owner, at, user_time_, startup_id_.value()});
    }
    XFlush(display_);
    return surfaces_.add(std::move(s)).id;
}

// A popup at its position in the owner, kept on the screen; a window centred on its owner, or on
// the screen, and wholly on the screen when it fits (a window manager may place it otherwise).
POINT X11Backend::placement(SurfaceCreateParams const& params, Window owner, int width,
                            int height) const {
    int const screen_width = DisplayWidth(display_, screen_);
    int const screen_height = DisplayHeight(display_, screen_);
    Window child = None;
    if (params.kind == SurfaceKind::popup) {
        double const popup_scale = surface_scale(params.backing);
        int x = 0;
        int y = 0;
        XTranslateCoordinates(display_, owner, root_, device_edge(params.position.x, popup_scale),
                              device_edge(params.position.y, popup_scale), &x, &y, &child);
        return {std::clamp(x, 0, std::max(0, screen_width - width)),
                std::clamp(y, 0, std::max(0, screen_height - height))};
    }
    RECT owner_area{};
    if (owner != None) {
        XWindowAttributes attributes{};
        int x = 0;
        int y = 0;
        XGetWindowAttributes(display_, owner, &attributes);
        XTranslateCoordinates(display_, owner, root_, 0, 0, &x, &y, &child);
        owner_area = {x, y, x + attributes.width, y + attributes.height};
    }
    return x11::place_window({width, height}, owner_area, {screen_width, screen_height});
}

void X11Backend::destroy(SurfaceId id) {
    x11::Surface& s = surface(id, "destroy");
    if (s.input_context) {
        XDestroyIC(s.input_context);
    }
    if (s.kind == SurfaceKind::popup && s.shown) {
        XUngrabPointer(display_, CurrentTime);
    }
    s.image->data = nullptr;  // the pixels belong to the backing store
    XDestroyImage(s.image);
    XFreeGC(display_, s.gc);
    XDestroyWindow(display_, s.window);
    XFlush(display_);
    surfaces_.erase(id);
    drop_events_of(id);
}

void X11Backend::show(SurfaceId id, bool visible) {
    x11::Surface& s = surface(id, "show");
    if (visible == s.shown) {
        return;
    }
    s.shown = visible;
    bool const popup = s.kind == SurfaceKind::popup;
    if (visible) {
        map_and_wait(s);
        if (!popup) {
            end_startup(s);
        }
        // A popup holds the pointer, so that a press anywhere (another client, the desktop)
        // reaches it and closes it.
        if (popup) {
            XGrabPointer(display_, s.window, True, kPointerMask, GrabModeAsync, GrabModeAsync, None,
                         None, CurrentTime);
            XFlush(display_);
        }
        return;
    }
    if (popup) {
        XUngrabPointer(display_, CurrentTime);
    }
    s.map_requested = false;
    s.unmap_requested = s.mapped;
    s.mapped = false;
    XWithdrawWindow(display_, s.window, screen_);
    XFlush(display_);
}

// The server maps the window while the program paints its first frame; until show, nothing is put.
void X11Backend::prepare_show(SurfaceId id) {
    x11::Surface& s = surface(id, "prepare_show");
    if (s.shown || s.map_requested) {
        return;
    }
    s.map_requested = true;
    XMapRaised(display_, s.window);
    XFlush(display_);
}

// The first frame must land: pixels put before the server has mapped the window are lost.
void X11Backend::map_and_wait(x11::Surface& s) {
    if (!std::exchange(s.map_requested, false)) {
        XMapRaised(display_, s.window);
    }
    s.exposed = false;
    serve_until([&s] { return s.mapped; }, kMapTimeout);
    // The map's exposure, read with it, has put what the server shows already.
    if (!s.exposed) {
        put_device(s, {0, 0, s.image->width, s.image->height});
    }
    XFlush(display_);
}

// The first window shown ends the launch; the id leaves the environment with it.
void X11Backend::end_startup(x11::Surface const& s) {
    std::string const id = startup_id_.take();
    if (id.empty()) {
        return;
    }
    x11::send_startup_message(display_, root_, s.window, atoms_, x11::startup_remove_message(id));
    XFlush(display_);
}

// A window reads its keys through a context of the input method, once it is open; a popup takes
// none.
void X11Backend::attach_input_context(x11::Surface& s) {
    if (!input_method_ || s.kind == SurfaceKind::popup) {
        return;
    }
    s.input_context = XCreateIC(input_method_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                                XNClientWindow, s.window, XNFocusWindow, s.window, nullptr);
    if (!s.input_context) {
        return;
    }
    long filter_mask = 0;
    XGetICValues(s.input_context, XNFilterEvents, &filter_mask, nullptr);
    XSelectInput(display_, s.window, kEventMask | filter_mask);
    if (s.focused) {
        XSetICFocus(s.input_context);
    }
}

void X11Backend::present(SurfaceId id, RECT const& rect) {
    put(surface(id, "present"), rect);
    x11::send_requests(display_);
    serve_presents();
}

void X11Backend::put(x11::Surface& s, RECT const& logical) {
    put_device(s, presented_rect(logical, s.scale, s.image->width, s.image->height));
}

void X11Backend::put_device(x11::Surface& s, RECT const& device) {
    RECT const r = clipped_to(device, s.image->width, s.image->height);
    // A window mapped before it is shown has no frame painted yet: it shows nothing of ours.
    if (!s.mapped || !s.shown || r.left >= r.right || r.top >= r.bottom) {
        return;
    }
    cairo_surface_flush(s.backing);
    if (shm_images_) {
        shm_images_->put(s.window, s.gc, s.backing, r);
        return;
    }
    XPutImage(display_, s.window, s.gc, s.image, r.left, r.top, r.left, r.top,
              unsigned(r.right - r.left), unsigned(r.bottom - r.top));
}

void X11Backend::set_title(SurfaceId id, std::string_view title) {
    x11::set_title(display_, surface(id, "set_title").window, atoms_, title);
    XFlush(display_);
}

void X11Backend::set_icons(SurfaceId id, IconPixels const& big, IconPixels const& small) {
    Window const target = surface(id, "set_icons").window;
    contract::check_icons(kName, big, small);
    x11::set_icons(display_, target, atoms_, big, small);
    XFlush(display_);
}

void X11Backend::minimise(SurfaceId id) {
    XIconifyWindow(display_, surface(id, "minimise").window, screen_);
    XFlush(display_);
}

// Mapping de-iconifies under ICCCM managers; managers that keep minimised windows mapped restore
// them on an activation request instead.
void X11Backend::restore(SurfaceId id) {
    x11::Surface& s = surface(id, "restore");
    if (s.shown) {
        XMapRaised(display_, s.window);
        request_activation(s);
        XFlush(display_);
    }
}

void X11Backend::activate(SurfaceId id) {
    focus(surface(id, "activate"));
}

void X11Backend::replace_backing(SurfaceId id, cairo_surface_t* /*backing*/) {
    surface(id, "replace_backing");
    contract::broken(kName, "replace_backing", "X11 windows keep the scale they were made at");
}

// A window manager gives the focus itself (the window then has FocusIn), and refuses it to a
// window shown after the user turned to another program: the window only asks for it. Without
// a manager no one else would give it, and the window takes it.
void X11Backend::focus(x11::Surface& s) {
    if (!s.mapped) {
        s.focus_on_map = true;
        return;
    }
    if (!x11::window_manager_running(display_, root_, atoms_)) {
        XSetInputFocus(display_, s.window, RevertToParent, CurrentTime);
    }
    request_activation(s);
    XFlush(display_);
}

// With the time of the user's input that led to it, so that a window manager that prevents
// focus stealing can tell the request from an unasked one; and with our window that is active.
// A request without a time (a window shown at start by a program not started from a launcher)
// is one that such a manager may refuse or report: none is sent, and the manager decides.
void X11Backend::request_activation(x11::Surface const& s) {
    if (user_time_ == 0) {
        return;
    }
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = s.window;
    request.xclient.message_type = atoms_.net_active_window;
    request.xclient.format = 32;
    request.xclient.data.l[0] = 1;  // the request comes from an application
    request.xclient.data.l[1] = long(user_time_);
    for (auto const& other : surfaces_) {
        if (other->focused) {
            request.xclient.data.l[2] = long(other->window);
        }
    }
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
}

// The input method is opened at the first wait for input, which comes after the first frame.
bool X11Backend::next_event(Event& event, Milliseconds wait) {
    open_input_method();
    return UnixBackend::next_event(event, wait);
}

// A key offered to a watcher (a screen reader's listener, which may take its time to answer) ends
// the service: the program acts on it before the next key is offered, as it would without one.
void X11Backend::service() {
    while (XEventsQueued(display_, QueuedAfterReading) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        handle(event);
        if (keys_watched() && (event.type == KeyPress || event.type == KeyRelease)) {
            break;
        }
    }
    XFlush(display_);
    note_service();
}

void X11Backend::wait_and_service(Clock::time_point deadline) {
    wait_readable(deadline);
    service();
}

void X11Backend::wait_readable(Clock::time_point deadline) {
    XFlush(display_);
    if (XEventsQueued(display_, QueuedAlready) > 0) {
        return;
    }
    std::vector<pollfd> fds{{ConnectionNumber(display_), POLLIN, 0}};
    poll_with_sources(poll_sources(), fds, poll_timeout(deadline));
}

SIZE X11Backend::screen_size() const {
    return {logical_coordinate(DisplayWidth(display_, screen_), scale_),
            logical_coordinate(DisplayHeight(display_, screen_), scale_)};
}

void X11Backend::set_pointer_shape(SurfaceId id, PointerShape shape) {
    Window const target = surface(id, "set_pointer_shape").window;
    XDefineCursor(display_, target, pointer_cursor(shape));
    XFlush(display_);
}

// From the desktop's cursor theme at the size for the surfaces' scale, else the core cursor font
// that every server has.
::Cursor X11Backend::pointer_cursor(PointerShape shape) {
    struct Source {
        char const* names[2];
        unsigned core_shape;
    };
    static constexpr Source kSources[] = {{{"default", "left_ptr"}, XC_left_ptr},
                                          {{"text", "xterm"}, XC_xterm}};
    ::Cursor& cursor = cursors_[std::size_t(shape)];
    if (cursor != None) {
        return cursor;
    }
    Source const& source = kSources[std::size_t(shape)];
    CursorTheme const theme =
        cursor_theme(std::getenv("XCURSOR_THEME"), XGetDefault(display_, "Xcursor", "theme"),
                     std::getenv("XCURSOR_SIZE"), XGetDefault(display_, "Xcursor", "size"),
                     desktop_scale_, scale_);
    XcursorSetDefaultSize(display_, theme.size);
    if (!theme.name.empty()) {
        XcursorSetTheme(display_, theme.name.c_str());
    }
    for (char const* name : source.names) {
        if ((cursor = XcursorLibraryLoadCursor(display_, name)) != None) {
            return cursor;
        }
    }
    cursor = XCreateFontCursor(display_, source.core_shape);
    return cursor;
}

x11::Surface& X11Backend::surface(SurfaceId id, char const* operation) const {
    return surfaces_.at(id, operation);
}

void X11Backend::check_surface(SurfaceId id, char const* operation) const {
    surface(id, operation);
}

x11::Surface* X11Backend::find(Window window) const {
    return surfaces_.find([window](x11::Surface const& s) { return s.window == window; });
}

}  // namespace platform
