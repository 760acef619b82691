/*
 * Drives top-level windows and menus over one Wayland connection, copying each window's Cairo
 * backing store into shared-memory buffers. open() connects, binds the compositor's globals
 * through two roundtrips and learns the preferred scale before handing the backend out. From then
 * on pump() is the main path for input: it sends buffered requests, reads and dispatches events,
 * and then acts on what the listeners noted in the shared surface state, such as a first frame
 * that is due or a changed focus. A surface goes through create(), show(), a configure from the
 * compositor and a first full frame; present() has an effect once that frame is out. Connection
 * errors found in pump() or flush() end the program through fail().
 */
#include "platform/backend/wayland/wayland_backend.h"

#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <libdecor.h>

#include "fractional-scale-v1-client-protocol.h"
#include "platform/backend/contract.h"
#include "platform/backend/wayland/compositor_socket.h"
#include "platform/backend/wayland/failure_message.h"
#include "platform/backend/wayland/shell_listeners.h"
#include "platform/backend/wayland/wayland_surface.h"
#include "platform/device_scale.h"
#include "viewporter-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform {
namespace wayland {

wp_fractional_scale_v1_listener const kFractionalListener{ShellListeners::preferred_scale};

namespace {

constexpr auto kServiceInterval = std::chrono::milliseconds(20);
// Longest wait in show() for the compositor's first configure of a surface being shown; one that
// comes later is drawn when it comes.
constexpr auto kConfigureTimeout = std::chrono::seconds(1);
// Longest wait for the connection and the compositor's first answers: a socket that never accepts
// or accepts and never answers is no compositor.
constexpr auto kAnswerTimeout = std::chrono::seconds(3);

// What libwayland reports about a failing connection, kept for the one line that ends the program.
char g_last_log[256];

// Each message overwrites the one before, so fail() finds the latest. Text beyond 255 characters
// is cut off, and vsnprintf still ends it with a null character.
void keep_log(char const* format, va_list args) {
    std::vsnprintf(g_last_log, sizeof g_last_log, format, args);
    // The text becomes part of a single printed line, so its own line end is taken off.
    if (std::size_t const n = std::strlen(g_last_log); n > 0 && g_last_log[n - 1] == '\n') {
        g_last_log[n - 1] = '\0';
    }
}

// libwayland aborts the program when an event arrives for a null listener entry, so events of no
// interest still need a function.
void output_geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                     std::int32_t, char const*, char const*, std::int32_t) {}
void output_name(void*, wl_output*, char const*) {}

wl_registry_listener const kRegistryListener{ShellListeners::global, ShellListeners::global_remove};
// The entries stand in the protocol's event order: geometry, mode, done, scale, name, description.
// The last two have the same signature and share one empty handler.
wl_output_listener const kOutputListener{output_geometry,
                                         ShellListeners::output_mode,
                                         ShellListeners::output_done,
                                         ShellListeners::output_scale,
                                         output_name,
                                         output_name};
xdg_wm_base_listener const kWmBaseListener{ShellListeners::ping};
xdg_activation_token_v1_listener const kActivationListener{ShellListeners::activation_done};
// libdecor's interface ends in reserved members, left empty.
libdecor_interface* decoration_interface() {
    // libdecor keeps the pointer it is given, so the table is static and outlives the call.
    static libdecor_interface interface = [] {
        libdecor_interface i{};
        i.error = ShellListeners::decoration_error;
        return i;
    }();
    return &interface;
}

// The callback is destroyed here once it has fired, so roundtrip_until() must destroy it only when
// it has not.
void sync_done(void* data, wl_callback* callback, std::uint32_t) {
    *static_cast<bool*>(data) = true;
    wl_callback_destroy(callback);
}

wl_callback_listener const kSyncListener{sync_done};

// A roundtrip that gives up at `deadline`; false when the compositor failed or did not answer.
bool roundtrip_until(wl_display* display, std::chrono::steady_clock::time_point deadline) {
    bool answered = false;
    wl_callback* const callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &kSyncListener, &answered);
    bool failed = false;
    while (!answered && !failed) {
        // A nonzero result means events are already queued and must be dispatched before the
        // socket may be read. One of them may be the awaited answer, so the loop condition is
        // tested again before any waiting.
        if (wl_display_prepare_read(display) != 0) {
            failed = wl_display_dispatch_pending(display) < 0;
            continue;
        }
        // Rounding up keeps a remainder such as 0.4 ms as a wait of 1 ms; rounding down would make
        // it 0 and give up before the deadline.
        auto const left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        // After a successful prepare_read, the thread has to either read or cancel. This branch,
        // for a failed send, a passed deadline or a poll without result, cancels; the other reads.
        if (wl_display_flush(display) < 0 || left.count() <= 0 ||
            poll(&fd, 1, int(left.count())) <= 0) {
            wl_display_cancel_read(display);
            failed = true;
        } else {
            failed =
                wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0;
        }
    }
    // The listener writes to `answered`, which lives on this stack frame. An unanswered callback
    // left alive could write there after the function has returned.
    if (!answered) {
        wl_callback_destroy(callback);
    }
    return answered;
}

// The display on the socket that a launcher handed over (WAYLAND_SOCKET, already connected), else
// on the compositor's socket connected by `deadline`.
wl_display* connect_display(char const* display_name,
                            std::chrono::steady_clock::time_point deadline) {
    // wl_display_connect() looks at this variable itself and takes over the descriptor it names,
    // so there is no connecting to wait for and `deadline` plays no part here.
    if (std::getenv("WAYLAND_SOCKET") != nullptr) {
        return wl_display_connect(display_name);
    }
    int const fd = connect_compositor(compositor_socket_path(display_name), deadline);
    if (fd < 0) {
        return nullptr;
    }
    wl_display* const display = wl_display_connect_to_fd(fd);
    if (display == nullptr) {
        close(fd);
    }
    return display;
}

// The locale whose compose table serves dead keys; the plain C locale has none, so its UTF-8
// variant stands in for it.
char const* compose_locale() {
    // setlocale gives null when the environment names a locale that is not installed. That case is
    // treated as "C" and so also ends in "C.UTF-8", which means the result is never null.
    char const* const locale = std::setlocale(LC_CTYPE, "");
    std::string_view const name = locale ? locale : "C";
    return name == "C" || name == "POSIX" ? "C.UTF-8" : locale;
}

}  // namespace
}  // namespace wayland

using wayland::ShellListeners;

// Null stands for a compositor that cannot be reached or does not answer, an exception for one
// that answers but lacks a required global. One deadline covers connecting, both roundtrips and
// the scale probe together, so the limits do not add up.
std::unique_ptr<WaylandBackend> WaylandBackend::open(std::string app_id,
                                                     std::optional<double> scale,
                                                     char const* display_name) {
    // Set before connecting, so that messages about the connection itself are kept too.
    wl_log_set_handler_client(wayland::keep_log);
    auto const deadline = Clock::now() + wayland::kAnswerTimeout;
    wl_display* const display = wayland::connect_display(display_name, deadline);
    if (display == nullptr) {
        return nullptr;
    }
    // The backend owns the display from here on, so the early returns and the exception below
    // disconnect it through the destructor.
    std::unique_ptr<WaylandBackend> backend(new WaylandBackend(display, std::move(app_id), scale));
    // The globals, then what binding them brought (the seat's and the outputs' first events).
    if (!wayland::roundtrip_until(display, deadline) ||
        !wayland::roundtrip_until(display, deadline)) {
        return nullptr;  // the compositor went away at once, or never answered
    }
    if (backend->compositor_ == nullptr || backend->shm_ == nullptr ||
        backend->wm_base_ == nullptr) {
        throw std::runtime_error(
            "the Wayland compositor offers no xdg shell, shared memory or compositor of version 4");
    }
    // Without the fractional-scale manager the probe is skipped, and compositor_scale() works from
    // the outputs' integer scales.
    if (backend->fractional_scale_ != nullptr && !backend->learn_preferred_scale(deadline)) {
        return nullptr;
    }
    if (backend->decorations_ == nullptr) {
        // The compositor draws no decorations: libdecor draws them in the client.
        backend->libdecor_ = libdecor_new(display, wayland::decoration_interface());
    }
    return backend;
}

// Only queues the request for the registry; no global is bound until open() makes its first
// roundtrip. The listeners hold `this`, so the object has to stay at one address, which open()
// ensures by allocating it on the heap.
WaylandBackend::WaylandBackend(wl_display* display, std::string app_id, std::optional<double> scale)
    : UnixBackend(wayland::kServiceInterval),
      display_(display),
      scale_override_(scale),
      app_id_(std::move(app_id)),
      keyboard_(wayland::compose_locale()),
      surfaces_(wayland::kName) {
    registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(registry_, &wayland::kRegistryListener, this);
}

// Surfaces go first, because destroy() still sends requests and flushes, and the display goes
// last, because every proxy belongs to it. The loop relies on destroy() removing the entry from
// the table.
WaylandBackend::~WaylandBackend() {
    while (!surfaces_.empty()) {
        destroy(surfaces_.back().id);
    }
    // Tokens still awaited have to go as well, as their listener data points to requests that are
    // freed with this object.
    for (auto const& request : activation_requests_) {
        xdg_activation_token_v1_destroy(request->token);
    }
    if (cursor_surface_ != nullptr) {
        wl_surface_destroy(cursor_surface_);
    }
    if (cursor_theme_ != nullptr) {
        wl_cursor_theme_destroy(cursor_theme_);
    }
    if (keyboard_device_ != nullptr) {
        wl_keyboard_destroy(keyboard_device_);
    }
    if (pointer_device_ != nullptr) {
        wl_pointer_destroy(pointer_device_);
    }
    for (Output const& o : outputs_) {
        wl_output_destroy(o.output);
    }
    // Frees the client's proxy without sending a request; the compositor drops its side when the
    // connection closes. A global that was not offered is null and is passed over.
    auto destroy_global = [](auto* proxy) {
        if (proxy != nullptr) {
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(proxy));
        }
    };
    if (libdecor_ != nullptr) {
        libdecor_unref(libdecor_);
    }
    destroy_global(viewporter_);
    destroy_global(fractional_scale_);
    destroy_global(activation_);
    destroy_global(decorations_);
    destroy_global(wm_base_);
    destroy_global(seat_);
    destroy_global(shm_);
    destroy_global(compositor_);
    destroy_global(registry_);
    wl_display_disconnect(display_);
}

void ShellListeners::global(void* data, wl_registry* registry, std::uint32_t name,
                            char const* interface, std::uint32_t version) {
    auto& b = *static_cast<WaylandBackend*>(data);
    // Binds a global when the name matches, the offered version is at least `min` and none was
    // bound before. The version used is the smaller of the offer and `max`: a wl_compositor
    // offered at 6 is bound at 4, while one offered at 3 is refused, leaving the pointer null for
    // open() to find.
    auto bind = [&](auto*& target, wl_interface const& wanted, std::uint32_t min,
                    std::uint32_t max) {
        if (std::strcmp(interface, wanted.name) != 0 || version < min || target != nullptr) {
            return false;
        }
        target = static_cast<std::remove_reference_t<decltype(target)>>(
            wl_registry_bind(registry, name, &wanted, std::min(version, max)));
        return true;
    };
    // The first successful bind ends the chain. wl_compositor needs version 4 because
    // commit_buffer() reports damage in buffer pixels, a request that came with that version.
    if (bind(b.compositor_, wl_compositor_interface, 4, 4) ||
        bind(b.shm_, wl_shm_interface, 1, 1) ||
        bind(b.decorations_, zxdg_decoration_manager_v1_interface, 1, 1) ||
        bind(b.activation_, xdg_activation_v1_interface, 1, 1) ||
        bind(b.fractional_scale_, wp_fractional_scale_manager_v1_interface, 1, 1) ||
        bind(b.viewporter_, wp_viewporter_interface, 1, 1)) {
        return;
    }
    // The listener is attached in the same step as the bind, before any event for the new object
    // can be dispatched.
    if (bind(b.wm_base_, xdg_wm_base_interface, 1, 2)) {
        xdg_wm_base_add_listener(b.wm_base_, &wayland::kWmBaseListener, &b);
    } else if (bind(b.seat_, wl_seat_interface, 5, 5)) {
        // Version 2 of wl_output brought the scale event, so older outputs are left out.
        b.add_seat_listener();
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
        auto* const output = static_cast<wl_output*>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 4u)));
        // The output counts as scale 1 with no known size until its events come. Its listener gets
        // the backend rather than this element, since outputs_ may move its elements as it grows;
        // the handlers look the output up by its proxy.
        b.outputs_.push_back({output, 1, {}});
        wl_output_add_listener(output, &wayland::kOutputListener, &b);
    }
}

// cppcheck-suppress constParameter ; the listener's type is libwayland's, pointer to non-const
void ShellListeners::output_scale(void* data, wl_output* output, std::int32_t factor) {
    auto& b = *static_cast<WaylandBackend*>(data);
    for (auto& o : b.outputs_) {
        if (o.output == output) {
            // A factor of 0 becomes 1 and one of 6 becomes 4. The lower bound also keeps the
            // division in screen_size() from dividing by zero.
            o.scale = std::clamp(factor, 1, 4);
        }
    }
}

// cppcheck-suppress constParameter ; the listener's type is libwayland's, pointer to non-const
void ShellListeners::output_mode(void* data, wl_output* output, std::uint32_t flags,
                                 std::int32_t width, std::int32_t height, std::int32_t) {
    auto& b = *static_cast<WaylandBackend*>(data);
    for (auto& o : b.outputs_) {
        // An output may list several modes, and only the one flagged as current gives its size.
        if (o.output == output && (flags & WL_OUTPUT_MODE_CURRENT) != 0) {
            o.pixels = {width, height};
        }
    }
}

// The first output's size in logical units.
SIZE WaylandBackend::screen_size() const {
    // Covers having no output as well as a first output whose mode has not arrived.
    if (outputs_.empty() || outputs_.front().pixels.cx <= 0) {
        return Backend::screen_size();
    }
    Output const& o = outputs_.front();
    // A mode of 3840 by 2160 at scale 2 gives 1920 by 1080.
    return {o.pixels.cx / o.scale, o.pixels.cy / o.scale};
}

// A compositor may take a client that leaves pings unanswered for hung. The answer is sent from
// whatever dispatch reads the ping, so the display has to be served regularly.
void ShellListeners::ping(void*, xdg_wm_base* wm_base, std::uint32_t serial) {
    xdg_wm_base_pong(wm_base, serial);
}

// A compositor names its preferred fractional scale only for a surface with a role, after its
// first commit, while the first window's backing store is made before: an empty toplevel, never
// mapped, asks for it.
bool WaylandBackend::learn_preferred_scale(Clock::time_point deadline) {
    wl_surface* const probe = wl_compositor_create_surface(compositor_);
    wp_fractional_scale_v1* const fractional =
        wp_fractional_scale_manager_v1_get_fractional_scale(fractional_scale_, probe);
    wp_fractional_scale_v1_add_listener(fractional, &wayland::kFractionalListener, this);
    xdg_surface* const shell_surface = xdg_wm_base_get_xdg_surface(wm_base_, probe);
    xdg_toplevel* const toplevel = xdg_surface_get_toplevel(shell_surface);
    // A commit without a buffer gives the surface its role but puts nothing on the screen.
    wl_surface_commit(probe);
    // The result is held back so that the probe's objects are destroyed whether or not an answer
    // came. If the compositor answers without naming a scale, preferred_scale_ stays 0.
    bool const answered = wayland::roundtrip_until(display_, deadline);
    // xdg-shell requires the role object to go before its xdg_surface, and that before the
    // wl_surface.
    xdg_toplevel_destroy(toplevel);
    xdg_surface_destroy(shell_surface);
    wp_fractional_scale_v1_destroy(fractional);
    wl_surface_destroy(probe);
    return answered;
}

double WaylandBackend::scale() const {
    return scale_override_ ? *scale_override_ : compositor_scale();
}

double WaylandBackend::compositor_scale() const {
    // A named fractional scale wins over the outputs: with 1.5 named and outputs at 1 and 2 the
    // result is 1.5, and without it 2.
    if (preferred_scale_ > 0) {
        return preferred_scale_;
    }
    int largest = 1;
    for (Output const& o : outputs_) {
        largest = std::max(largest, o.scale);
    }
    return largest;
}

// The arguments and the owner are checked before any Wayland object is made, so a refused call
// leaves nothing to undo. Nothing appears on the screen until show().
SurfaceId WaylandBackend::create(SurfaceCreateParams const& params) {
    contract::check_backing(wayland::kName, params);
    if (params.owner != kNoSurface) {
        surface(params.owner, "create");
    }
    auto s = std::make_unique<wayland::Surface>();
    s->id = surfaces_.new_id();
    s->owner = params.owner;
    s->backing = params.backing;
    // Zero or negative sizes become 1, while the buffer's size comes from the backing store and is
    // counted in its pixels.
    s->width = std::max(params.width, 1);
    s->height = std::max(params.height, 1);
    s->buffer_width = cairo_image_surface_get_width(params.backing);
    s->buffer_height = cairo_image_surface_get_height(params.backing);
    double scale_y = 1;
    cairo_surface_get_device_scale(params.backing, &s->scale, &scale_y);
    // How much larger the given scale is than the compositor's own: 3 given on a compositor at 2
    // makes 1.5. Without a given scale it is 1.
    s->units = scale_override_ ? *scale_override_ / compositor_scale() : 1;
    s->title = params.title;
    s->buffers = std::make_unique<wayland::BufferPool>(shm_, s->buffer_width, s->buffer_height);
    s->surface = wl_compositor_create_surface(compositor_);
    bool const integral = s->scale == std::floor(s->scale);
    // A buffer scale can only be a whole number, so a fractional scale needs a viewport that
    // states the shown size separately from the buffer's.
    if (viewporter_ != nullptr && (fractional_scale_ != nullptr || !integral)) {
        s->viewport = wp_viewporter_get_viewport(viewporter_, s->surface);
        wp_viewport_set_destination(s->viewport, wayland::shown_length(*s, s->width),
                                    wayland::shown_length(*s, s->height));
    } else {
        // With a backing scale of 3 and units of 1.5 the buffer scale is 2. A quotient of 1.5,
        // possible where no viewporter is offered, is rounded up to 2.
        wl_surface_set_buffer_scale(s->surface, int(std::ceil(s->scale / s->units)));
    }
    watch_scale(*s);
    if (params.kind == SurfaceKind::popup) {
        make_popup(*s, params.position);
    } else {
        decorate(*s);
    }
    return surfaces_.add(std::move(s)).id;
}

void WaylandBackend::destroy(SurfaceId id) {
    wayland::Surface& s = surface(id, "destroy");
    for (auto const& other : surfaces_) {
        // Windows owned by this one outlive it, so their link to it as parent is cut while it
        // still exists. Popups are left out, as they have no toplevel whose parent could be set.
        if (other->owner == id && other->popup == nullptr) {
            set_parent(*other, nullptr);
        }
    }
    if (s.viewport != nullptr) {
        wp_viewport_destroy(s.viewport);
    }
    if (s.fractional != nullptr) {
        wp_fractional_scale_v1_destroy(s.fractional);
    }
    // The decoration protocol makes it an error to destroy the toplevel while its decoration
    // object still exists.
    if (s.decoration != nullptr) {
        zxdg_toplevel_decoration_v1_destroy(s.decoration);
    }
    // libdecor made the xdg_surface and toplevel of a frame and frees them with it. Otherwise they
    // are destroyed here, role object first.
    if (s.frame != nullptr) {
        libdecor_frame_unref(s.frame);
    } else {
        if (s.popup != nullptr) {
            xdg_popup_destroy(s.popup);
        } else {
            xdg_toplevel_destroy(s.toplevel);
        }
        xdg_surface_destroy(s.shell_surface);
    }
    wl_surface_destroy(s.surface);
    s.buffers.reset();
    // These raw pointers would dangle after the erase below. keyboard_window() is asked while the
    // popup is still in the table.
    if (keyboard_focus_ == &s) {
        // A menu going gives the keyboard back to its owner.
        keyboard_focus_ = s.popup != nullptr ? keyboard_window() : nullptr;
    }
    if (pointer_focus_ == &s) {
        pointer_focus_ = nullptr;
    }
    // Frees the surface, so `s` must not be used past this line; the remaining steps work from the
    // id.
    surfaces_.erase(id);
    drop_events_of(id);
    flush();
}

void WaylandBackend::show(SurfaceId id, bool visible) {
    wayland::Surface& s = surface(id, "show");
    if (visible == s.shown) {
        return;
    }
    // Set before map(), because draw_configured() passes over surfaces that are not marked as
    // shown.
    s.shown = visible;
    if (visible) {
        map(s);
        return;
    }
    // Committing a null buffer unmaps the window. xdg-shell then wants a new configure before the
    // next buffer, so both flags are reset and a later show() starts from the beginning.
    wl_surface_attach(s.surface, nullptr, 0, 0);
    wl_surface_commit(s.surface);
    s.configured = false;
    s.drawn = false;
    flush();
}

// The first commit carries no buffer; the compositor answers with a configure, after which the
// whole backing store is shown (draw_configured). The window is up when show() returns unless
// the compositor takes more than a moment.
void WaylandBackend::map(wayland::Surface& s) {
    // libdecor makes the initial commit for its frames itself.
    if (s.frame != nullptr) {
        libdecor_frame_map(s.frame);
    } else {
        wl_surface_commit(s.surface);
    }
    serve_until([&s] { return s.drawn; }, wayland::kConfigureTimeout);
}

void WaylandBackend::draw_configured() {
    for (auto const& s : surfaces_) {
        // The listeners run in the middle of a dispatch and only note the configure; the drawing
        // is left to this pass, which pump() makes after dispatching.
        if (s->shown && s->configured && !s->drawn) {
            draw_first_frame(*s);
        }
    }
}

void WaylandBackend::draw_first_frame(wayland::Surface& s) {
    // Set before drawing because commit_buffer() may call pump(), which comes back through
    // draw_configured() and would otherwise start this same frame again.
    s.drawn = true;
    RECT const all{0, 0, s.buffer_width, s.buffer_height};
    // Calls of present() before this point were dropped, so the whole backing store counts as
    // changed.
    s.buffers->changed(all);
    commit_buffer(s, all);
    flush();
    activate_mapped(s);
    keyboard_.prepare();  // once the frame is out, rather than at the first key
}

void WaylandBackend::present(SurfaceId id, RECT const& rect) {
    wayland::Surface& s = surface(id, "present");
    // Nothing is lost by returning: the first frame copies the whole backing store, including what
    // was drawn meanwhile.
    if (!s.shown || !s.drawn) {
        return;
    }
    RECT const r = presented_rect(rect, s.scale, s.buffer_width, s.buffer_height);
    if (r.left >= r.right || r.top >= r.bottom) {
        return;
    }
    // The change is recorded before commit_buffer() takes a buffer, so that the copy made there
    // includes it.
    s.buffers->changed(r);
    commit_buffer(s, r);
    flush();
    // The display is read here or while waiting for a free buffer: either may have brought a
    // close request.
    serve_presents();
}

// Never writes into a buffer the compositor holds: when all are held, the releases are read
// first (waiting for them if none has come yet).
void WaylandBackend::commit_buffer(wayland::Surface& s, RECT const& r) {
    wl_buffer* buffer = s.buffers->take(s.backing);
    while (buffer == nullptr) {
        // The 100 ms limits one wait, not the whole loop, which goes on until a buffer is released
        // or the connection fails. Other events are handled meanwhile, so the surface state may
        // change during this call.
        pump(Clock::now() + std::chrono::milliseconds(100));
        buffer = s.buffers->take(s.backing);
    }
    wl_surface_attach(s.surface, buffer, 0, 0);
    // Damage is given as position and size in buffer pixels: left 10 and right 30 make a width of
    // 20.
    wl_surface_damage_buffer(s.surface, r.left, r.top, r.right - r.left, r.bottom - r.top);
    wl_surface_commit(s.surface);
}

void WaylandBackend::set_title(SurfaceId id, std::string_view title) {
    wayland::Surface& s = surface(id, "set_title");
    // The copy also supplies the null-terminated string that the calls below need, which a
    // string_view does not promise. A popup has neither frame nor toplevel, so its title is merely
    // stored.
    s.title = std::string(title);
    if (s.frame != nullptr) {
        libdecor_frame_set_title(s.frame, s.title.c_str());
    } else if (s.toplevel != nullptr) {
        xdg_toplevel_set_title(s.toplevel, s.title.c_str());
    }
    flush();
}

void WaylandBackend::set_icons(SurfaceId id, IconPixels const& big, IconPixels const& small) {
    contract::check_icons(wayland::kName, big, small);
    // Called for its check alone: an unknown id is refused here as in the other operations.
    surface(id, "set_icons");
}

void WaylandBackend::minimise(SurfaceId id) {
    wayland::Surface& s = surface(id, "minimise");
    if (s.frame != nullptr) {
        libdecor_frame_set_minimized(s.frame);
    } else if (s.toplevel != nullptr) {
        xdg_toplevel_set_minimized(s.toplevel);
    }
    flush();
}

void WaylandBackend::restore(SurfaceId id) {
    wayland::Surface& s = surface(id, "restore");
    if (s.popup == nullptr) {
        // xdg-shell has a request to minimise but none to undo it, so the compositor is asked to
        // activate the window instead.
        request_activation(s);
    }
}

void WaylandBackend::activate(SurfaceId id) {
    wayland::Surface& s = surface(id, "activate");
    if (s.popup != nullptr) {
        return;  // a menu is never focused
    }
    if (!s.drawn) {
        // An unmapped window cannot take the focus, so the wish is kept until activate_mapped()
        // runs after its first frame.
        s.focus_on_map = true;
        return;
    }
    if (keyboard_window() != &s) {
        request_activation(s);
    }
}

// Activation goes through a token that names the latest press of a button or key, as compositors
// ask (mutter refuses a button's release). Until the first press, the launcher's token, once used,
// stands for the program: one of its own would name no input at all.
void WaylandBackend::request_activation(wayland::Surface& s) {
    if (activation_ == nullptr || (launched_ && press_serial_ == 0)) {
        return;
    }
    xdg_activation_token_v1* const token = xdg_activation_v1_get_activation_token(activation_);
    // The listener gets a pointer to this request, so it is allocated separately and stays in
    // place when the vector grows. It holds the surface's id rather than a pointer, since the
    // window may be destroyed before the token arrives.
    activation_requests_.push_back(
        std::unique_ptr<ActivationRequest>(new ActivationRequest{this, token, s.id}));
    xdg_activation_token_v1_add_listener(token, &wayland::kActivationListener,
                                         activation_requests_.back().get());
    // Serial, surface and application id describe the request and have to be set before the
    // commit, which asks for the token.
    if (seat_ != nullptr && press_serial_ != 0) {
        xdg_activation_token_v1_set_serial(token, press_serial_, seat_);
    }
    if (keyboard_focus_ != nullptr) {
        xdg_activation_token_v1_set_surface(token, keyboard_focus_->surface);
    }
    xdg_activation_token_v1_set_app_id(token, app_id_.c_str());
    xdg_activation_token_v1_commit(token);
    flush();
}

void ShellListeners::activation_done(void* data, xdg_activation_token_v1* token, char const* text) {
    auto const& request = *static_cast<WaylandBackend::ActivationRequest*>(data);
    WaylandBackend& b = *request.backend;
    // If the window has gone in the meantime, no entry matches and the token is dropped unused.
    for (auto const& s : b.surfaces_) {
        if (s->id == request.surface) {
            xdg_activation_v1_activate(b.activation_, text, s->surface);
        }
    }
    xdg_activation_token_v1_destroy(token);
    // This frees the object behind `request`, so it has to come last; the comparison uses the
    // `token` parameter and not the request's own field.
    std::erase_if(b.activation_requests_, [&](auto const& r) { return r->token == token; });
}

void WaylandBackend::service() {
    pump(Clock::now());
}

void WaylandBackend::wait_and_service(Clock::time_point deadline) {
    pump(deadline);
}

void WaylandBackend::pump(Clock::time_point deadline) {
    // Cleared at the start of each pump, which lets one waiting key through before new events are
    // read.
    key_offered_ = false;
    if (deliver_waiting_key()) {
        deadline = Clock::now();  // the program has that key to act on: no waiting
    }
    // Requests still in the buffer have to leave before the wait, or the compositor could not
    // answer what the caller is waiting for.
    flush();
    // The queue has to be empty before the thread may announce a read, so events already received
    // are handled first.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) {
            fail();
        }
    }
    // A held key that repeats sooner than the deadline shortens the wait, so that repeat_keys()
    // below runs in time.
    if (auto const repeat = keyboard_.next_repeat()) {
        deadline = std::min(deadline, *repeat);
    }
    // The display's descriptor has to stay the first entry, as its result is read from fds[0]
    // after the poll.
    std::vector<pollfd> fds{{wl_display_get_fd(display_), POLLIN, 0}};
    poll_with_sources(poll_sources(), fds, poll_timeout(deadline));
    // Errors and hang-ups also lead to a read, whose failure then brings the cause to fail().
    if ((fds[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        if (wl_display_read_events(display_) < 0) {
            fail();
        }
    } else {
        // The announced read has to be withdrawn when nothing came for the display, as when
        // another source or the deadline ended the wait.
        wl_display_cancel_read(display_);
    }
    if (wl_display_dispatch_pending(display_) < 0) {
        fail();
    }
    // These steps follow the dispatch because they act on what its listeners recorded. A keyboard
    // that leaves and enters within one batch is thus judged by where it ended up.
    draw_configured();
    settle_focus();
    repeat_keys();
    note_service();
}

// While the compositor's socket is full, what it sends is read and handled meanwhile, so that
// neither side waits for the other.
void WaylandBackend::flush() {
    while (wl_display_flush(display_) < 0) {
        // EAGAIN means that the socket is full; any other error is final.
        if (errno != EAGAIN) {
            fail();
        }
        pollfd fd{wl_display_get_fd(display_), POLLOUT | POLLIN, 0};
        // There is no time limit here. If a signal interrupts the poll, revents keeps its initial
        // 0 and the loop simply tries to send again.
        poll(&fd, 1, -1);
        if ((fd.revents & (POLLIN | POLLERR | POLLHUP)) != 0) {  // a last error is read first
            while (wl_display_prepare_read(display_) != 0) {
                if (wl_display_dispatch_pending(display_) < 0) {
                    fail();
                }
            }
            // Listeners can therefore run inside any method that flushes. First frames and focus
            // reports still wait for the next pump().
            if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0) {
                fail();
            }
        }
    }
}

void WaylandBackend::fail() const {
    wayland::ConnectionFailure failure;
    failure.error = wl_display_get_error(display_);
    failure.said = wayland::g_last_log;
    // EPROTO marks a protocol error, for which libwayland also knows the code, the object's id and
    // its interface. For other errors those fields keep their defaults.
    if (failure.error == EPROTO) {
        wl_interface const* interface = nullptr;
        failure.code = wl_display_get_protocol_error(display_, &interface, &failure.object);
        failure.interface = interface != nullptr ? interface->name : nullptr;
    }
    std::fprintf(stderr, "%s\n", wayland::failure_message(app_id_, failure).c_str());
    // std::exit does not unwind the stack, so a backend owned by a local variable is not destroyed
    // on this path.
    std::exit(1);
}

wayland::Surface& WaylandBackend::surface(SurfaceId id, char const* operation) const {
    return surfaces_.at(id, operation);
}

void WaylandBackend::check_surface(SurfaceId id, char const* operation) const {
    surface(id, operation);
}

POINT WaylandBackend::screen_origin(SurfaceId id) const {
    // The result is the same for every surface, but an id that is not live is still refused.
    surface(id, "screen_origin");
    return {0, 0};
}

wayland::Surface* WaylandBackend::find(wl_surface const* surface) const {
    return surfaces_.find([surface](wayland::Surface const& s) { return s.surface == surface; });
}

void WaylandBackend::push_for(wayland::Surface const& s, Event::Type type) {
    Event event;
    event.type = type;
    event.surface = s.id;
    push(std::move(event));
}

}  // namespace platform
