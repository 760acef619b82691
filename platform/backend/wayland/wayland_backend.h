// The display backend for Wayland compositors (libwayland-client): one xdg toplevel per surface,
// pixels copied from the layer's Cairo backing store into a few shared-memory buffers, keyboard
// input through xkbcommon (with the locale's compose table), decorations from the compositor
// where it offers them and from libdecor otherwise, and the compositor's liveness ping answered
// whenever the display is served.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/common/launch_variable.h"
#include "platform/backend/common/surface_table.h"
#include "platform/backend/common/unix_backend.h"
#include "platform/backend/wayland/keyboard.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_keyboard;
struct wl_pointer;
struct wl_output;
struct wl_surface;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct xdg_activation_v1;
struct xdg_activation_token_v1;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct libdecor;
struct libdecor_frame;
struct wl_cursor_theme;

namespace platform {

namespace wayland {
struct Surface;
struct ShellListeners;
struct InputListeners;
}  // namespace wayland

class WaylandBackend final : public UnixBackend {
public:
    // Connects to `display_name` (null: $WAYLAND_DISPLAY); the surfaces take `scale` (1 to 4)
    // when given, else the compositor's. Null when no compositor can be reached, or none accepts
    // the connection and answers within a few seconds; throws std::runtime_error when it lacks what
    // the backend needs (shared memory, the xdg shell).
    static std::unique_ptr<WaylandBackend> open(std::string app_id,
                                                std::optional<double> scale = std::nullopt,
                                                char const* display_name = nullptr);
    ~WaylandBackend() override;

    SurfaceId create(SurfaceCreateParams const& params) override;
    void destroy(SurfaceId id) override;
    void show(SurfaceId id, bool visible) override;
    void present(SurfaceId id, RECT const& rect) override;
    void set_title(SurfaceId id, std::string_view title) override;
    // Wayland has no protocol for a window's pixels as its icon here; the desktop finds the
    // icon through the application id and its desktop entry.
    void set_icons(SurfaceId id, IconPixels const& big, IconPixels const& small) override;
    // Asks the compositor to minimise; it tells nothing back, so no minimised event follows.
    void minimise(SurfaceId id) override;
    void restore(SurfaceId id) override;
    void activate(SurfaceId id) override;
    void replace_backing(SurfaceId id, cairo_surface_t* backing) override;

    // No client knows where its windows are on Wayland: a surface's positions are its own.
    POINT screen_origin(SurfaceId id) const override;
    SIZE screen_size() const override;
    // The device scale for new surfaces: the one given at open, else the compositor's preferred
    // fractional scale once it has named one, else the largest integer scale of its outputs.
    double scale() const override;
    // The compositor's own scale for new surfaces, whatever was given at open.
    double compositor_scale() const;
    void set_pointer_shape(SurfaceId id, PointerShape shape) override;

    // How many surfaces exist, for tests that check that a refused call left none behind.
    std::size_t surface_count() const { return surfaces_.size(); }

private:
    friend struct wayland::ShellListeners;
    friend struct wayland::InputListeners;

    WaylandBackend(wl_display* display, std::string app_id, std::optional<double> scale);

    // The surface of a live id; a std::logic_error naming `operation` for any other.
    wayland::Surface& surface(SurfaceId id, char const* operation) const;
    void check_surface(SurfaceId id, char const* operation) const override;
    wayland::Surface* find(wl_surface const* surface) const;
    wayland::Surface* find(libdecor_frame const* frame) const;
    // Asks the compositor for its preferred scale before any surface is made; false when it did
    // not answer by `deadline`.
    bool learn_preferred_scale(Clock::time_point deadline);
    // Listens for the surface's scale: its outputs, and its preferred scale where offered.
    void watch_scale(wayland::Surface& s);
    // Tells the layer of a new scale for the surface.
    void follow_scale(wayland::Surface& s, double scale);
    void follow_output_scale(wayland::Surface& s);
    void set_parent(wayland::Surface& s, wayland::Surface const* parent);
    void decorate(wayland::Surface& s);
    void make_popup(wayland::Surface& s, POINT position);
    void map(wayland::Surface& s);
    // The first whole frame of each shown window that the compositor has configured since it was
    // shown, however late the configure came.
    void draw_configured();
    void draw_first_frame(wayland::Surface& s);
    void commit_buffer(wayland::Surface& s, RECT const& r);
    void request_activation(wayland::Surface& s);
    // Once a window is mapped: the first one takes the launcher's token, else a window that
    // asked for the focus before it was shown asks for it now.
    void activate_mapped(wayland::Surface& s);

    void service() override;
    void wait_and_service(Clock::time_point deadline) override;
    // Reads and handles what the compositor has sent, waiting until `deadline` (one that has
    // passed: only what has arrived) for it, for a registered poll source or for a key's repeat.
    // Delivers nothing to the program.
    void pump(Clock::time_point deadline);
    // Sends what is buffered, waiting while the compositor's socket is full.
    void flush();
    // A protocol error or a lost connection: one line and the program ends with status 1.
    [[noreturn]] void fail() const;
    void check() const;
    void push_for(wayland::Surface const& s, Event::Type type);
    void repeat_keys();
    void add_seat_listener();
    void key(std::uint32_t keycode, bool pressed);
    // A key's events, or its wait (see waiting_keys_).
    void key_events(wayland::KeyStroke const& stroke, Event::Type type);
    void deliver_key(wayland::KeyStroke const& stroke, Event::Type type);
    // The first key waiting, offered and delivered; false when none waits.
    bool deliver_waiting_key();
    void pointer_event(Event::Type type, MouseButton button);
    // Reports a change of the keyboard's surface since the last call as focus out and in.
    void settle_focus();
    // The pointer's image over our surfaces, in the shape of the surface under it (Wayland leaves
    // the pointer's image to the client).
    void show_cursor();
    // The window the compositor last configured as activated, among those libdecor decorates.
    wayland::Surface* activated_window() const;
    // The shown popup, which reports the pointer over its owner as a pointer grab would.
    wayland::Surface* shown_popup() const;
    // The window whose keys the keyboard brings: the owner of a menu that grabbed it, else the
    // keyboard's surface, or the activated window when it is on one of its decorations.
    wayland::Surface* keyboard_window() const;

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_device_ = nullptr;
    wl_pointer* pointer_device_ = nullptr;
    xdg_wm_base* wm_base_ = nullptr;
    zxdg_decoration_manager_v1* decorations_ = nullptr;
    xdg_activation_v1* activation_ = nullptr;
    wp_fractional_scale_manager_v1* fractional_scale_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;
    libdecor* libdecor_ = nullptr;
    struct Output {
        wl_output* output;
        int scale;
        SIZE pixels;  // of its current mode
    };
    std::vector<Output> outputs_;
    double preferred_scale_ = 0;  // from the fractional-scale protocol; 0 until it names one
    std::optional<double> scale_override_;

    std::string app_id_;
    wayland::Keyboard keyboard_;
    // A key offered to a watcher (a screen reader's listener, which may take its time) ends what
    // a pump offers: the keys that come after it in the same dispatch wait here, in order, one for
    // each following pump, so the program acts on each as its answer comes.
    bool key_offered_ = false;
    std::deque<std::pair<wayland::KeyStroke, Event::Type>> waiting_keys_;
    SurfaceTable<wayland::Surface> surfaces_;
    wayland::Surface* keyboard_focus_ = nullptr;
    // The keyboard is on a surface that libdecor made for a window's decorations (a compositor may
    // give it the keyboard at a click on the title bar): the keys are the activated window's.
    bool keyboard_on_decoration_ = false;
    wayland::Surface* pointer_focus_ = nullptr;
    std::uint32_t pointer_serial_ = 0;  // of the pointer's entry, for setting its image
    std::uint32_t press_serial_ = 0;    // of the latest button or key press, for a menu's grab
                                        // and for activation requests
    wl_cursor_theme* cursor_theme_ = nullptr;
    int cursor_theme_scale_ = 0;  // the scale its images were loaded for
    wl_surface* cursor_surface_ = nullptr;
    int pointer_x_ = 0;
    int pointer_y_ = 0;
    // Activation tokens asked for and not yet received.
    struct ActivationRequest {
        WaylandBackend* backend;
        xdg_activation_token_v1* token;
        SurfaceId surface;
    };
    std::vector<std::unique_ptr<ActivationRequest>> activation_requests_;
    // The launcher's activation token, for the first window mapped, and whether it was used.
    LaunchVariable launch_token_{"XDG_ACTIVATION_TOKEN"};
    bool launched_ = false;
};

}  // namespace platform
