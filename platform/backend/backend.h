// The narrow interface between the window layer and a display: top-level surfaces, presenting
// pixels, events and time. The layer owns every pixel (one Cairo image surface per top-level
// window, its backing store); a backend only shows them and reports what the user does.
//
// Units: everything that crosses this interface (surface sizes, popup positions, presented
// rectangles, event coordinates, the screen size) is in logical pixels, 96 to the inch. A backing
// store holds device pixels: ceil(width * scale) x ceil(height * scale) of them, with that scale
// set as its Cairo device scale, where scale is what scale() gave when the surface was created,
// or the one of a scale_changed event that the layer answered with a new store (replace_backing).
// A backend turns logical rectangles into device pixels rounding outward, and device
// coordinates of input back into logical ones rounding down.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/key_watcher.h"
#include "platform/backend/poll_source.h"
#include "platform/icon_pixels.h"
#include "platform/types.h"

namespace platform {

using Milliseconds = std::chrono::milliseconds;
using SurfaceId = std::uint32_t;
inline constexpr SurfaceId kNoSurface = 0;
// A wait with no limit of its own: until an event arrives.
inline constexpr Milliseconds kWaitForever = Milliseconds::max();

enum class SurfaceKind : std::uint8_t {
    window,  // a top-level window that the window manager frames and places
    popup,   // a menu: unframed, never focused, placed at `position` relative to its owner
};

// What a new surface is created with.
struct SurfaceCreateParams {
    SurfaceKind kind = SurfaceKind::window;
    int width = 0;  // client area, logical pixels
    int height = 0;
    // A popup's top-left corner in its owner's client coordinates; the backend may move it to
    // keep it wholly on the screen.
    POINT position{};
    std::string title;                   // UTF-8
    cairo_surface_t* backing = nullptr;  // the layer's backing store; stays valid until destroy
    SurfaceId owner = kNoSurface;  // an owned window is transient for its owner; a popup needs one
    bool modal = false;            // blocks its owner while it exists
    bool fixed_size = true;
    // Shown where the display makes the window larger than its backing store (another client
    // resizing it): the dialog's face colour.
    COLORREF background = RGB(192, 192, 192);
};

enum class MouseButton : std::uint8_t { left, middle, right };

// Pointer shapes, taken from the desktop's cursor theme where there is one.
enum class PointerShape : std::uint8_t { arrow, text };

// Modifier bits of input events.
enum Modifier : unsigned { kShift = 1, kControl = 2, kAlt = 4 };

struct Event {
    enum class Type : std::uint8_t {
        mouse_down,
        mouse_up,
        mouse_move,
        key_down,  // key: a virtual key code (VK_*, or 'A'..'Z', '0'..'9')
        key_up,
        text,      // text: UTF-8 characters typed (after composition by the input method)
        focus_in,  // the surface became the active one
        focus_out,
        close,  // the user asked to close the surface (close box, window manager); see below
        minimised,
        restored,
        expose,         // rect must be shown again; the backend has already re-presented it
        focus_request,  // from assistive technology: the control at x, y asks for the focus
        // The display now shows the surface at another device scale, `scale`; see
        // replace_backing.
        scale_changed,
        // The desktop changed caret_blink_time(); for no surface (kNoSurface).
        caret_blink_changed,
    };
    Type type = Type::mouse_move;
    SurfaceId surface = kNoSurface;
    int x = 0;  // client coordinates (logical), for mouse events; outside the surface while a
                // popup holds the pointer
    int y = 0;
    MouseButton button = MouseButton::left;
    UINT key = 0;
    unsigned modifiers = 0;
    std::string text;
    RECT rect{};       // logical
    double scale = 1;  // scale_changed: the new device pixels per logical pixel, 1 to 4
};

// The contract, kept alike by every backend.
//
// What a caller may pass:
// - A SurfaceId that this backend's create returned and that has not been destroyed since, to
//   every call that takes one (kNoSurface and destroyed ids are not).
// - To create: a backing store that is a Cairo image surface of 32-bit pixels (ARGB32 or
//   RGB24) with a device scale from 1 to 4 of exactly ceil(width * scale) x ceil(height * scale)
//   pixels, and an owner that is kNoSurface or a surface as above; a popup's owner is a surface.
// - To present: any rectangle in the surface's logical pixels; what lies outside the surface is
//   left out, and an empty rectangle (left >= right or top >= bottom) shows nothing.
// - To set_icons: images that are empty (a side of 0 or less) or hold width x height pixels.
// - To queue_input: an event whose surface is a SurfaceId as above.
// - To replace_backing: a backing store as for create, of the surface's logical size.
// What happens otherwise: a broken rule is a programming error. The call throws
// std::logic_error, whose text names the backend, the operation and the rule, before it has
// changed anything; the backend and its surfaces stay as they were. Uncaught, it ends the
// program loudly.
class Backend {
public:
    Backend() = default;
    Backend(Backend const&) = delete;
    Backend& operator=(Backend const&) = delete;
    virtual ~Backend() = default;

    virtual SurfaceId create(SurfaceCreateParams const& params) = 0;
    virtual void destroy(SurfaceId surface) = 0;
    // Maps the surface on the display (after the first paint), or hides it.
    virtual void show(SurfaceId surface, bool visible) = 0;
    // Asks the display to start mapping the surface that show() will show, so that the display
    // maps it while its first frame is painted; none of the backing store reaches the display
    // before show(). A display with nothing to start early ignores it.
    virtual void prepare_show(SurfaceId /*surface*/) {}
    // Sends that rectangle of the backing store to the display and returns once it has left.
    virtual void present(SurfaceId surface, RECT const& rect) = 0;
    virtual void set_title(SurfaceId surface, std::string_view title) = 0;
    // The window's icons; big is nominally 32 x 32, small 16 x 16, in device pixels (64 x 64 and
    // 32 x 32 at scale 2); either may be empty.
    virtual void set_icons(SurfaceId surface, IconPixels const& big, IconPixels const& small) = 0;
    virtual void minimise(SurfaceId surface) = 0;
    virtual void restore(SurfaceId surface) = 0;
    // Gives the keyboard focus to the surface (a new modal dialog, an owner coming back), or asks
    // for it where the desktop decides (a window manager, a compositor); focus_in tells when it
    // came.
    virtual void activate(SurfaceId surface) = 0;
    // The layer's answer to scale_changed: a new backing store for the surface, at the new scale
    // and already painted whole. The backend shows it in place of the old one at once (a shown
    // surface's next picture is all of it) and keeps it from then on; the old one is no longer
    // read once this returns. A display that never sends scale_changed refuses the call.
    virtual void replace_backing(SurfaceId surface, cairo_surface_t* backing) = 0;

    // Waits up to `wait` for the next event (kWaitForever: until one arrives); false when none
    // arrived.
    virtual bool next_event(Event& event, Milliseconds wait) = 0;
    // Queues an event as if the display had sent it, behind what is already queued (input that
    // assistive technology gives on a user's behalf); a wait in next_event returns it.
    virtual void queue_input(Event event) = 0;
    // Holds the thread for `duration` while keeping the display served: events are queued for
    // later, liveness pings answered, exposed areas re-presented; nothing reaches the program.
    virtual void sleep(Milliseconds duration) = 0;
    // Time since some fixed start; the headless backend's clock is virtual.
    virtual Milliseconds now() const = 0;
    // Where the surface's client area lies on the screen, in logical pixels, kept up to date as
    // it moves: the top-left corner. Where the display tells no client where its windows are
    // (Wayland), {0, 0}: positions are then the surface's own.
    virtual POINT screen_origin(SurfaceId surface) const = 0;
    // Device pixels per logical pixel for the surfaces created from now on (1 to 4).
    virtual double scale() const { return 1.0; }
    // Logical pixels.
    virtual SIZE screen_size() const { return {1024, 768}; }
    // The pointer's shape over the surface from now on; a display that cannot shape the pointer
    // ignores it.
    virtual void set_pointer_shape(SurfaceId /*surface*/, PointerShape /*shape*/) {}
    // How long the text caret stays shown, then hidden, as the desktop sets it; zero for a caret
    // that does not blink.
    virtual Milliseconds caret_blink_time() const { return Milliseconds(530); }

    // Closing while the thread is held. A handler that holds the thread (the pauses of a replay
    // in sleep(), a live display's stream of present() calls) would leave the desktop's close
    // request in the queue until it ends, and a window that answers pings but will not close is
    // never offered for killing by the desktop. So inside sleep() and present(), after reading
    // the display, a backend calls take_close_during_hold(queue) on its queue of events:
    // - it offers the queued close requests, oldest first, to the layer's handler (set with
    //   set_hold_close_handler); the handler answers whether it takes the request;
    // - a request taken leaves the queue and the call returns true: sleep() then returns at once
    //   without waiting out its duration, present() returns as usual, and the layer ends the
    //   program as soon as the backend call has returned;
    // - a request not taken (its window is blocked by a modal dialog, say) stays queued in its
    //   place, and all other events stay queued in order.
    // The helper runs the layer's code: call it from the backend's own code, never from inside a
    // callback of a C library (libwayland's listeners: note the request there, offer it after
    // the dispatch has returned). Without a handler nothing is taken.
    using HoldCloseHandler = std::function<bool(SurfaceId)>;
    void set_hold_close_handler(HoldCloseHandler handler) {
        hold_close_handler_ = std::move(handler);
    }

    // Sources served together with the display (see poll_source.h). A source stays registered
    // until removed and must outlive its registration.
    void add_poll_source(PollSource* source) { poll_sources_.push_back(source); }
    void remove_poll_source(PollSource* source) { std::erase(poll_sources_, source); }

    // One watcher of the keys (see key_watcher.h), or none; it must outlive its registration. A
    // backend offers it every key press and release as it reads it from the display, before
    // queueing anything, inside sleep() and present() too; what it takes is not queued.
    void set_key_watcher(KeyWatcher* watcher) { key_watcher_ = watcher; }

protected:
    // Whether a watcher wants the keys: with none, a backend need not describe them at all.
    bool keys_watched() const { return key_watcher_ != nullptr; }
    bool key_taken(DisplayKey const& key) const {
        return key_watcher_ != nullptr && key_watcher_->key(key);
    }

    std::vector<PollSource*> const& poll_sources() const { return poll_sources_; }

    bool take_close_during_hold(std::deque<Event>& queue) {
        if (!hold_close_handler_) {
            return false;
        }
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if (it->type == Event::Type::close && hold_close_handler_(it->surface)) {
                queue.erase(it);
                return true;
            }
        }
        return false;
    }

private:
    std::vector<PollSource*> poll_sources_;
    KeyWatcher* key_watcher_ = nullptr;
    HoldCloseHandler hold_close_handler_;
};

}  // namespace platform
