// The display backend for X11 servers (Xlib): one top-level X window per surface, pixels put
// straight from the layer's Cairo backing store (through shared memory where the server offers
// it, else through the connection), keyboard input through an input method, and
// the window manager's protocols (close request, liveness ping, icon, owner/modal, fixed size,
// minimising).
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/common/launch_variable.h"
#include "platform/backend/common/surface_table.h"
#include "platform/backend/common/unix_backend.h"
#include "platform/backend/common/window_class.h"
#include "platform/backend/x11/settings_watch.h"
#include "platform/backend/x11/x11_atoms.h"

namespace platform {

namespace x11 {
struct Surface;
class ShmImages;
}  // namespace x11

class X11Backend final : public UnixBackend {
public:
    // Connects to `display_name` (null: $DISPLAY). Null when no display can be reached; throws
    // std::runtime_error when the display offers no 24-bit true-colour visual. The surfaces' scale
    // is `scale` when given (1 to 4), else the desktop's (GDK_SCALE, else Xft.dpi / 96).
    static std::unique_ptr<X11Backend> open(WindowClass window_class,
                                            char const* display_name = nullptr,
                                            std::optional<double> scale = std::nullopt);
    ~X11Backend() override;

    SurfaceId create(SurfaceCreateParams const& params) override;
    void destroy(SurfaceId id) override;
    void show(SurfaceId id, bool visible) override;
    void prepare_show(SurfaceId id) override;
    void present(SurfaceId id, RECT const& rect) override;
    void set_title(SurfaceId id, std::string_view title) override;
    void set_icons(SurfaceId id, IconPixels const& big, IconPixels const& small) override;
    // Asks the window manager to iconify the window; without one, nothing happens.
    void minimise(SurfaceId id) override;
    void restore(SurfaceId id) override;
    void activate(SurfaceId id) override;
    // A window keeps the scale it was made at (the desktop's, or the one given at open): no
    // scale_changed is ever sent, so the call is refused.
    void replace_backing(SurfaceId id, cairo_surface_t* backing) override;

    POINT screen_origin(SurfaceId id) const override;
    double scale() const override { return scale_; }
    SIZE screen_size() const override;
    void set_pointer_shape(SurfaceId id, PointerShape shape) override;
    Milliseconds caret_blink_time() const override { return caret_blink_time_; }

    bool next_event(Event& event, Milliseconds wait) override;

private:
    // Tests that look at the server's side reach the connection and the surfaces' windows.
    friend struct X11BackendTestAccess;

    X11Backend(Display* display, WindowClass window_class, std::optional<double> scale);

    // The live surface `id`; a broken contract for `operation` otherwise.
    x11::Surface& surface(SurfaceId id, char const* operation) const;
    void check_surface(SurfaceId id, char const* operation) const override;
    x11::Surface* find(Window window) const;
    void put(x11::Surface& surface, RECT const& logical);
    void put_device(x11::Surface& surface, RECT const& device);
    void map_and_wait(x11::Surface& surface);
    // Opens the input method, once, when input is first waited for, after the first frame (it
    // parses the locale's Compose table, which the first frame does not need); then gives every
    // window its input context, and the key events held until then go through it in their order.
    void open_input_method();
    void attach_input_context(x11::Surface& surface);
    // Keeps a key event that comes before the input method is open; true when kept.
    bool hold_key(XEvent const& event);
    // Where a new window goes on the screen (root coordinates, device pixels).
    POINT placement(SurfaceCreateParams const& params, Window owner, int width, int height) const;
    ::Cursor pointer_cursor(PointerShape shape);
    void focus(x11::Surface& surface);
    // Asks the window manager to activate the window (_NET_ACTIVE_WINDOW), with the time of the
    // user's input that led to it; without one, leaves it to the window manager.
    void request_activation(x11::Surface const& surface);
    // Tells the launcher, once the first window is shown, that the program has started.
    void end_startup(x11::Surface const& surface);

    void service() override;
    void wait_and_service(Clock::time_point deadline) override;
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
    // Takes the blink from the settings manager's settings, read again; a change is told to the
    // layer, which restarts a caret that had stopped blinking.
    void follow_caret_blink();
    void set_iconic(x11::Surface& surface, bool iconic);
    [[noreturn]] void window_destroyed_elsewhere();
    // Remembers the server time of the user's input in the surface (_NET_WM_USER_TIME).
    void note_user_time(x11::Surface const& surface, Time time);
    // Shows the part of the exposed area that lies beyond the backing store in its background.
    void fill_beyond_backing(x11::Surface const& surface, RECT const& rect);

    Display* display_;
    int screen_;
    Window root_;
    Visual* visual_ = nullptr;
    int depth_ = 24;
    Colormap colormap_ = None;
    x11::Atoms atoms_;
    WindowClass window_class_;
    XIM input_method_ = nullptr;  // null when the display has none, or before it is opened
    bool input_method_opened_ = false;
    std::vector<XEvent> held_keys_;
    std::unique_ptr<x11::ShmImages> shm_images_;  // null: images go through the connection
    double scale_ = 1;
    double desktop_scale_ = 1;
    x11::SettingsWatch settings_;
    Milliseconds caret_blink_time_{530};
    std::array<::Cursor, 2> cursors_{};  // by PointerShape, loaded on first use
    // Of the user's last input, at first the launching event's (from the startup id); 0 when
    // neither is known.
    Time user_time_ = 0;
    LaunchVariable startup_id_{"DESKTOP_STARTUP_ID"};
    SurfaceTable<x11::Surface> surfaces_;
};

}  // namespace platform
