// How the Wayland backend follows a surface's scale after it was made: the compositor's
// preferred fractional scale for the surface where it offers the protocol, else the largest
// integer scale of the outputs the surface is on. A change is told to the layer (scale_changed),
// which answers with a backing store at the new scale (replace_backing).
#include <wayland-client.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "fractional-scale-v1-client-protocol.h"
#include "platform/backend/contract.h"
#include "platform/backend/wayland/shell_listeners.h"
#include "platform/backend/wayland/wayland_backend.h"
#include "platform/backend/wayland/wayland_surface.h"
#include "platform/device_scale.h"

namespace platform {
namespace wayland {
namespace {

constexpr double kFractionalDenominator = 120.0;

wl_surface_listener const kSurfaceOutputListener{ShellListeners::surface_enter,
                                                 ShellListeners::surface_leave};

}  // namespace
}  // namespace wayland

using wayland::ShellListeners;

void WaylandBackend::watch_scale(wayland::Surface& s) {
    wl_surface_add_listener(s.surface, &wayland::kSurfaceOutputListener, this);
    if (fractional_scale_ != nullptr) {
        s.fractional =
            wp_fractional_scale_manager_v1_get_fractional_scale(fractional_scale_, s.surface);
        wp_fractional_scale_v1_add_listener(s.fractional, &wayland::kFractionalListener, this);
    }
}

// The layer hears of the latest scale named for the surface and not yet taken, and only when it
// differs from its backing store's: a compositor may name several in a row (kwin names 1 for a
// new surface, then its output's), and the layer would paint each. A scale given at open is kept
// whatever the compositor says.
void WaylandBackend::follow_scale(wayland::Surface& s, double scale) {
    if (scale_override_) {
        return;
    }
    std::erase_if(queue(), [&s](Event const& e) {
        return e.type == Event::Type::scale_changed && e.surface == s.id;
    });
    if (scale == s.scale) {
        return;
    }
    Event event;
    event.type = Event::Type::scale_changed;
    event.surface = s.id;
    event.scale = scale;
    push(std::move(event));
}

// Without the fractional-scale protocol: the largest scale of the outputs the surface is on, or
// of all outputs while it is on none.
void WaylandBackend::follow_output_scale(wayland::Surface& s) {
    if (fractional_scale_ != nullptr) {
        return;
    }
    int largest = 0;
    for (Output const& o : outputs_) {
        if (std::find(s.outputs.begin(), s.outputs.end(), o.output) != s.outputs.end()) {
            largest = std::max(largest, o.scale);
        }
    }
    follow_scale(s, largest > 0 ? largest : scale());
}

// cppcheck-suppress constParameter ; the listener's type is libwayland's, pointer to non-const
void ShellListeners::surface_enter(void* data, wl_surface* surface, wl_output* output) {
    auto& b = *static_cast<WaylandBackend*>(data);
    if (wayland::Surface* const s = b.find(surface)) {
        s->outputs.push_back(output);
        b.follow_output_scale(*s);
    }
}

// cppcheck-suppress constParameter ; the listener's type is libwayland's, pointer to non-const
void ShellListeners::surface_leave(void* data, wl_surface* surface, wl_output* output) {
    auto& b = *static_cast<WaylandBackend*>(data);
    if (wayland::Surface* const s = b.find(surface)) {
        std::erase(s->outputs, output);
        b.follow_output_scale(*s);
    }
}

// An output's new scale comes whole with its done event.
void ShellListeners::output_done(void* data, wl_output*) {
    auto& b = *static_cast<WaylandBackend*>(data);
    for (auto const& s : b.surfaces_) {
        b.follow_output_scale(*s);
    }
}

// For a surface, or for the probe at connection (no surface's): the surfaces made from now on
// take it too. A surface's counts once the surface is on an output: before, kwin names 1 for any
// new surface, and a menu drawn at it would show for a moment before its output's scale came.
// cppcheck-suppress constParameter ; the listener's type is libwayland's, pointer to non-const
void ShellListeners::preferred_scale(void* data, wp_fractional_scale_v1* fractional,
                                     std::uint32_t scale) {
    auto& b = *static_cast<WaylandBackend*>(data);
    double const named =
        std::clamp(double(scale) / wayland::kFractionalDenominator, kMinScale, kMaxScale);
    wayland::Surface* const s = b.surfaces_.find(
        [fractional](wayland::Surface const& t) { return t.fractional == fractional; });
    if (s == nullptr) {
        b.preferred_scale_ = named;
    } else if (!s->outputs.empty()) {
        b.preferred_scale_ = named;
        b.follow_scale(*s, named);
    }
}

// The new buffers go up in one commit with the buffer scale that matches them (a viewport keeps
// the logical size by itself); the old ones are let go after it.
void WaylandBackend::replace_backing(SurfaceId id, cairo_surface_t* backing) {
    wayland::Surface& s = surface(id, "replace_backing");
    contract::check_replacement(wayland::kName, backing, s.width, s.height);
    int const width = cairo_image_surface_get_width(backing);
    int const height = cairo_image_surface_get_height(backing);
    auto old = std::exchange(s.buffers, std::make_unique<wayland::BufferPool>(shm_, width, height));
    s.backing = backing;
    s.buffer_width = width;
    s.buffer_height = height;
    s.scale = surface_scale(backing);
    if (s.viewport == nullptr) {
        wl_surface_set_buffer_scale(s.surface, int(std::ceil(s.scale)));
    }
    if (s.shown && s.drawn) {
        commit_buffer(s, {0, 0, width, height});
    }
    flush();
    if (pointer_focus_ == &s) {
        show_cursor();  // the pointer's images at the new scale
    }
}

}  // namespace platform
