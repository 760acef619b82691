// A display without a screen: a display double for tests and benchmarks. It keeps the surfaces
// that the window layer creates (their backing stores are the layer's own pixels), queues input
// that a caller gives as a person would, logs what the layer presents and how long it sleeps, and
// runs on a virtual clock: sleeping advances it at once, and so does waiting for an event when
// nothing is queued (nothing can arrive on a display without a screen). Registered poll sources are
// served, without blocking, whenever the layer waits or sleeps.
//
// Focus: the active surface changes when the layer activates one, when a caller switches to one
// (focus_in) or away from it (focus_out), and when the active surface is destroyed (its owner, if
// alive, becomes active). Each change is reported as a real display would: focus_out to the surface
// that loses it, focus_in to the one that gains it, queued like input. Keys and typed text go to
// the active surface. minimise/restore, from the layer or from a caller, change the iconic state
// and report it with a minimised/restored event, as the window manager does.
//
// Scale: surfaces created after set_scale(s) have backing stores of s device pixels per logical
// one (see backend.h); pixel() and the PNG writers read device pixels, input is given in logical
// ones. A popup is placed at its owner's position plus its own, kept on a screen_size() screen
// whose top-left corner holds every top-level window. change_scale(surface, s) tells the layer
// that the display now shows that surface at scale s; the backing store the layer then gives
// (replace_backing) is logged as a present of the whole surface.
//
// It keeps the backend interface's contract (backend.h). A test's own misuse (an unknown surface,
// a pixel outside the surface, keys with no active surface) throws std::logic_error or
// std::out_of_range with a message.
//
// Closing during a hold: sleep() and present() offer the queued close requests to the layer when
// they end (Backend::take_close_during_hold), as a real display offers one that arrives while a
// handler holds the thread; offer_queued_closes() does the same for a caller that queues one
// later in the same call (a driver's hook).
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend.h"

namespace platform {

class HeadlessDisplay : public Backend {
public:
    struct SurfaceState {
        SurfaceCreateParams params;  // as created; the title follows set_title
        bool visible = false;
        bool map_requested = false;  // prepare_show asked for it to be mapped before it is shown
        bool iconic = false;
        PointerShape pointer = PointerShape::arrow;
        POINT position{};  // on the screen, logical: top-level windows at 0, 0
        IconPixels big_icon;
        IconPixels small_icon;
    };
    struct Present {
        SurfaceId surface = kNoSurface;
        RECT rect{};
        Milliseconds at{0};  // on the virtual clock
    };

    HeadlessDisplay() = default;

    // The display's side.
    SurfaceId create(SurfaceCreateParams const& params) override;
    void destroy(SurfaceId surface) override;
    void show(SurfaceId surface, bool visible) override;
    void prepare_show(SurfaceId surface) override;
    void present(SurfaceId surface, RECT const& rect) override;
    void set_title(SurfaceId surface, std::string_view title) override;
    void set_icons(SurfaceId surface, IconPixels const& big, IconPixels const& small) override;
    void minimise(SurfaceId surface) override;
    void restore(SurfaceId surface) override;
    void activate(SurfaceId surface) override;
    void replace_backing(SurfaceId surface, cairo_surface_t* backing) override;
    bool next_event(Event& event, Milliseconds wait) override;
    void queue_input(Event event) override;
    void sleep(Milliseconds duration) override;
    Milliseconds now() const override { return now_; }
    POINT screen_origin(SurfaceId surface) const override;
    double scale() const override { return scale_; }
    void set_pointer_shape(SurfaceId surface, PointerShape shape) override;
    Milliseconds caret_blink_time() const override { return caret_blink_time_; }

    // The display's settings, for the surfaces created from now on (scale) or at once.
    void set_scale(double scale) { scale_ = scale; }
    void set_caret_blink_time(Milliseconds time) { caret_blink_time_ = time; }
    // The desktop's blink changed, as a settings manager tells it: set, and told to the layer.
    void change_caret_blink_time(Milliseconds time);

    // Surfaces as the display sees them.
    SurfaceState const* surface(SurfaceId surface) const;  // null when not alive
    std::vector<SurfaceId> surfaces() const;               // alive, oldest first
    SurfaceId find(std::string_view title) const;          // the newest with that title, or none
    SurfaceId active() const { return active_; }

    // Input, queued in order. Mouse coordinates are client pixels of the surface.
    void mouse_down(SurfaceId surface, int x, int y, MouseButton button = MouseButton::left,
                    unsigned modifiers = 0);
    void mouse_up(SurfaceId surface, int x, int y, MouseButton button = MouseButton::left,
                  unsigned modifiers = 0);
    void mouse_move(SurfaceId surface, int x, int y, unsigned modifiers = 0);
    void click(SurfaceId surface, int x, int y, MouseButton button = MouseButton::left,
               unsigned modifiers = 0);               // down then up
    void key_down(UINT key, unsigned modifiers = 0);  // to the active surface
    void key_up(UINT key, unsigned modifiers = 0);
    void key(UINT key, unsigned modifiers = 0);  // down then up, no text event
    void type(std::string_view text);            // one text event per character, no key events
    void close(SurfaceId surface);               // the close box
    void focus_in(SurfaceId surface);            // the user switches to the surface
    void focus_out(SurfaceId surface);           // the user switches to another program
    void expose(SurfaceId surface, RECT const& rect);
    void move(SurfaceId surface, POINT position);        // the user drags the window there
    void change_scale(SurfaceId surface, double scale);  // it moved to a screen of that scale
    void push(Event event);
    std::size_t pending() const { return queue_.size(); }

    // Pixels of a surface's backing store.
    COLORREF pixel(SurfaceId surface, int x, int y) const;
    // The whole backing store, row by row.
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<COLORREF> pixels;
        COLORREF at(int x, int y) const {
            return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
        }
    };
    Image image(SurfaceId surface) const;
    void write_png(SurfaceId surface, std::string const& path) const;  // std::runtime_error
    std::vector<unsigned char> png(SurfaceId surface) const;

    // What the layer did.
    std::vector<Present> const& presents() const { return presents_; }
    std::size_t present_count() const { return present_count_; }
    std::size_t present_count(SurfaceId surface) const;
    // Long runs (benchmarks) can stop logging presents; the counters go on.
    void keep_present_log(bool keep) { keep_present_log_ = keep; }
    std::vector<Milliseconds> const& sleeps() const { return sleeps_; }
    void clear_logs();

protected:
    // Runs when the layer asks for an event and none is queued: advances the virtual clock by
    // `wait` (not at all for kWaitForever). What it queues is delivered by the same call.
    virtual void nothing_queued(Milliseconds wait);
    // Offers the close requests queued by now to the layer, as sleep() and present() do when
    // they end; for a caller that queues more within the same call.
    void offer_queued_closes();

private:
    SurfaceState& require(SurfaceId surface, char const* operation);
    SurfaceState const& require(SurfaceId surface, char const* operation) const;
    void change_focus(SurfaceId surface);
    void push_input(Event::Type type, SurfaceId surface, int x, int y, MouseButton button,
                    unsigned modifiers);
    void push_key(Event::Type type, UINT key, unsigned modifiers);
    bool take(Event& event);
    void serve_poll_sources();

    std::map<SurfaceId, SurfaceState> surfaces_;
    SurfaceId next_id_ = 1;
    double scale_ = 1.0;
    Milliseconds caret_blink_time_{530};
    SurfaceId active_ = kNoSurface;
    std::deque<Event> queue_;
    Milliseconds now_{0};
    std::vector<Present> presents_;
    std::size_t present_count_ = 0;
    std::map<SurfaceId, std::size_t> presents_per_surface_;
    bool keep_present_log_ = true;
    std::vector<Milliseconds> sleeps_;
};

}  // namespace platform
