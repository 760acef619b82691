// The display backend for X11 servers (Xlib only): one top-level X window per surface, pixels
// put straight from the layer's Cairo backing store, keyboard input through an input method, and
// the window manager's protocols (close request, liveness ping, icon, owner/modal, fixed size,
// minimising).
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/x11/window_class.h"
#include "platform/backend/x11/x11_atoms.h"

namespace platform {

namespace x11 {
struct Surface;
}

class X11Backend final : public Backend {
public:
    // Connects to `display_name` (null: $DISPLAY). Null when no display can be reached; throws
    // std::runtime_error when the display offers no 24-bit true-colour visual. The surfaces' scale
    // is `scale` when given (1 to 4), else the desktop's (GDK_SCALE, else Xft.dpi / 96).
    static std::unique_ptr<X11Backend> open(x11::WindowClass window_class,
                                            char const* display_name = nullptr,
                                            std::optional<double> scale = std::nullopt);
    ~X11Backend() override;

    SurfaceId create(SurfaceCreateParams const& params) override;
    void destroy(SurfaceId id) override;
    void show(SurfaceId id, bool visible) override;
    void present(SurfaceId id, RECT const& rect) override;
    void set_title(SurfaceId id, std::string_view title) override;
    void set_icons(SurfaceId id, IconPixels const& big, IconPixels const& small) override;
    // Asks the window manager to iconify the window; without one, nothing happens.
    void minimise(SurfaceId id) override;
    void restore(SurfaceId id) override;
    void activate(SurfaceId id) override;

    bool next_event(Event& event, Milliseconds wait) override;
    void queue_input(Event event) override;
    void sleep(Milliseconds duration) override;
    Milliseconds now() const override;
    POINT screen_origin(SurfaceId id) const override;
    double scale() const override { return scale_; }
    SIZE screen_size() const override;
    void set_pointer_shape(SurfaceId id, PointerShape shape) override;
    Milliseconds caret_blink_time() const override { return caret_blink_time_; }

    // The connection and a surface's window, for tests that look at the server's side.
    Display* display() const { return display_; }
    Window window(SurfaceId id) const;

private:
    using Clock = std::chrono::steady_clock;

    X11Backend(Display* display, x11::WindowClass window_class, std::optional<double> scale);

    // The live surface `id`; a broken contract for `operation` otherwise.
    x11::Surface& surface(SurfaceId id, char const* operation) const;
    x11::Surface* find(Window window) const;
    void put(x11::Surface& surface, RECT const& logical);
    void put_device(x11::Surface& surface, RECT const& device);
    void map_and_wait(x11::Surface& surface);
    // Where a new window goes on the screen (root coordinates, device pixels).
    POINT placement(SurfaceCreateParams const& params, Window owner, int width, int height) const;
    ::Cursor pointer_cursor(PointerShape shape);
    void focus(x11::Surface& surface);
    // Asks the window manager to activate the window (_NET_ACTIVE_WINDOW).
    void request_activation(x11::Surface const& surface);
    void drop_events_of(SurfaceId id);

    // Reads everything the server has sent: input is queued, pings answered, exposed areas
    // shown again. Delivers nothing to the program.
    void service();
    // Waits until the connection has something to read, at most until `deadline`
    // (Clock::time_point::max(): no limit).
    void wait_readable(Clock::time_point deadline);
    void handle(XEvent& event);
    void handle_key_press(x11::Surface const& surface, XKeyEvent& event);
    void handle_key_release(x11::Surface const& surface, XKeyEvent& event);
    void handle_button(x11::Surface const& surface, XButtonEvent const& event, Event::Type type);
    void handle_focus(x11::Surface& surface, XFocusChangeEvent const& event);
    void handle_client_message(x11::Surface const& surface, XClientMessageEvent const& event);
    void handle_expose(x11::Surface& surface, XExposeEvent const& event);
    void handle_map(x11::Surface& surface, bool mapped);
    // The window moved, or a window manager framed it: where its client area now lies.
    void handle_configure(x11::Surface& surface, XEvent const& event);
    // The key as the display reported it, for the key watcher.
    static DisplayKey display_key(XKeyEvent& event);
    void handle_property(x11::Surface& surface, XPropertyEvent const& event);
    void set_iconic(x11::Surface& surface, bool iconic);
    [[noreturn]] void window_destroyed_elsewhere();
    // Remembers the server time of the user's input in the surface (_NET_WM_USER_TIME).
    void note_user_time(x11::Surface const& surface, Time time);
    // Shows the part of the exposed area that lies beyond the backing store in its background.
    void fill_beyond_backing(x11::Surface const& surface, RECT const& rect);
    void push(Event event);

    Display* display_;
    int screen_;
    Window root_;
    Visual* visual_ = nullptr;
    int depth_ = 24;
    Colormap colormap_ = None;
    x11::Atoms atoms_;
    x11::WindowClass window_class_;
    XIM input_method_ = nullptr;
    double scale_ = 1;
    double desktop_scale_ = 1;
    Milliseconds caret_blink_time_{530};
    std::array<::Cursor, 2> cursors_{};  // by PointerShape, loaded on first use
    Time user_time_ = 0;                 // of the user's last input, 0 before any
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_service_ = start_;
    std::vector<std::unique_ptr<x11::Surface>> surfaces_;
    SurfaceId next_id_ = 1;
    std::deque<Event> queue_;
};

}  // namespace platform
