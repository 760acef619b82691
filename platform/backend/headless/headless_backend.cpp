/*
 * Plays a desktop in memory: surfaces, focus and input are plain records, and input methods put
 * events in a queue that next_event hands to the program's loop. When the queue is empty and the
 * loop waits, the next scripted step runs instead; once the steps are used up, close requests are
 * sent until the loop ends or a limit aborts the process. Sleeping adds to a stored clock and
 * takes no real time. An unknown surface id throws through require.
 */
#include "platform/backend/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/backend/contract.h"
#include "platform/backend/headless/argb.h"

namespace platform {

namespace {

constexpr std::string_view kName = "HeadlessBackend";

// Fields not set here keep the defaults of Event, and callers fill in what their type needs.
Event event_for(Event::Type type, SurfaceId surface) {
    Event event;
    event.type = type;
    event.surface = surface;
    return event;
}

std::string describe(SurfaceId surface) {
    return "surface " + std::to_string(surface);
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t sequence_length(unsigned char lead) {
    // 0xF0 to 0xF7 start four bytes. Lead bytes are sorted by range alone; the bytes that follow
    // are not looked at.
    if (lead >= 0xF0 && lead < 0xF8) {
        return 4;
    }
    // 0xE2 gives 3. Values from 0xF8 up also arrive here and count as stray bytes.
    if (lead >= 0xE0) {
        return lead < 0xF0 ? 3 : 1;
    }
    // 0xC3 gives 2; ASCII and the continuation bytes 0x80 to 0xBF give 1.
    return lead >= 0xC0 ? 2 : 1;
}

// Cairo may call this several times for one image, so each piece is added at the end of the vector
// that png passes as the closure.
cairo_status_t append_bytes(void* closure, unsigned char const* data, unsigned int length) {
    static_cast<std::vector<unsigned char>*>(closure)->insert(
        static_cast<std::vector<unsigned char>*>(closure)->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

SurfaceId HeadlessBackend::create(SurfaceCreateParams const& params) {
    // Both checks come before the id is taken, so a refused surface uses up no id and leaves no
    // record.
    contract::check_backing(kName, params);
    if (params.owner != kNoSurface) {
        require(params.owner, "create");
    }
    SurfaceId const id = next_id_++;
    // The record holds the pointer to the backing store, not a copy of its pixels, so pixel and
    // png see what is drawn later.
    surfaces_[id].params = params;
    return id;
}

void HeadlessBackend::destroy(SurfaceId surface) {
    // The owner is copied out first because the record that holds it is erased on the next line.
    SurfaceId const owner = require(surface, "destroy").params.owner;
    surfaces_.erase(surface);
    // Events still waiting for this surface would reach the program with a dead id. They go before
    // the focus moves, which may queue a new event for the owner.
    std::erase_if(queue_, [surface](Event const& event) { return event.surface == surface; });
    if (active_ == surface) {
        // Cleared before change_focus, which would otherwise queue a focus_out for the destroyed
        // surface. If the owner is gone too, nothing is active.
        active_ = kNoSurface;
        if (surfaces_.contains(owner)) {
            change_focus(owner);
        }
    }
}

void HeadlessBackend::show(SurfaceId surface, bool visible) {
    require(surface, "show").visible = visible;
}

void HeadlessBackend::present(SurfaceId surface, RECT const& rect) {
    require(surface, "present");
    ++present_count_;
    // The counts rise even when the log of rectangles is not kept.
    ++presents_per_surface_[surface];
    if (keep_present_log_) {
        presents_.push_back({surface, rect});
    }
    if (present_hook_) {
        // The hook is taken out before it runs, so it runs once and may itself set a hook for the
        // following present.
        std::exchange(present_hook_, nullptr)();
    }
}

void HeadlessBackend::set_title(SurfaceId surface, std::string_view title) {
    require(surface, "set_title").params.title = title;
}

void HeadlessBackend::set_icons(SurfaceId surface, IconPixels const& big, IconPixels const& small) {
    SurfaceState& state = require(surface, "set_icons");
    // Both images are checked before either is stored, so a bad one leaves the old pair in place.
    contract::check_icons(kName, big, small);
    state.big_icon = big;
    state.small_icon = small;
}

void HeadlessBackend::minimise(SurfaceId surface) {
    SurfaceState& state = require(surface, "minimise");
    // Only a change queues an event; minimising twice reports it once.
    if (!state.iconic) {
        state.iconic = true;
        push(event_for(Event::Type::minimised, surface));
    }
}

void HeadlessBackend::restore(SurfaceId surface) {
    SurfaceState& state = require(surface, "restore");
    if (state.iconic) {
        state.iconic = false;
        push(event_for(Event::Type::restored, surface));
    }
}

void HeadlessBackend::activate(SurfaceId surface) {
    require(surface, "activate");
    change_focus(surface);
}

bool HeadlessBackend::take(Event& event) {
    if (queue_.empty()) {
        return false;
    }
    event = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

bool HeadlessBackend::next_event(Event& event, Milliseconds wait) {
    // Queued events come before any script step, so all the input of one step is delivered before
    // the next step runs.
    if (take(event)) {
        empty_polls_ = 0;
        return true;
    }
    // A poll that does not wait never runs a step. Up to kMaxEmptyPolls of them in a row are
    // allowed; one more aborts, so that a spinning loop fails instead of hanging.
    if (wait <= Milliseconds(0)) {
        if (++empty_polls_ > kMaxEmptyPolls) {
            fail(
                "the loop keeps polling an empty queue without ever waiting; idle steps run "
                "only when it waits");
        }
        return false;
    }
    empty_polls_ = 0;
    ++idle_rounds_;
    if (!steps_.empty()) {
        // The step leaves the list before it runs, since it may add steps or enter a nested loop
        // that comes back here.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        // Only close requests in a row count towards the limit, so steps added later start the
        // count afresh.
        closing_rounds_ = 0;
        step();
    } else {
        // A program may need several closes, such as one for each open dialog, but one that
        // ignores them all must not loop for ever.
        if (++closing_rounds_ > kMaxClosingRounds) {
            fail("the script is done and the loop is still waiting after " +
                 std::to_string(kMaxClosingRounds) + " close requests");
        }
        SurfaceId const target = close_target();
        if (target == kNoSurface) {
            fail("the loop waits for input with no surface left");
        }
        close(target);
    }
    // A step that queued nothing gives false, which the loop sees as a wait that ran out, though
    // the wait itself adds nothing to the clock.
    return take(event);
}

void HeadlessBackend::sleep(Milliseconds duration) {
    // A negative duration leaves the clock alone, yet is logged below as it was given.
    now_ += std::max(duration, Milliseconds(0));
    sleeps_.push_back(duration);
    if (sleep_hook_) {
        // Taken out before it runs, as with the present hook, so it fires for one sleep only.
        std::exchange(sleep_hook_, nullptr)();
    }
}

HeadlessBackend::SurfaceState const* HeadlessBackend::surface(SurfaceId surface) const {
    auto const found = surfaces_.find(surface);
    return found == surfaces_.end() ? nullptr : &found->second;
}

std::vector<SurfaceId> HeadlessBackend::surfaces() const {
    std::vector<SurfaceId> alive;
    for (auto const& [id, state] : surfaces_) {
        alive.push_back(id);
    }
    return alive;
}

SurfaceId HeadlessBackend::find(std::string_view title) const {
    // Searched from the highest id down, so of several surfaces with the same title the newest is
    // found.
    for (auto it = surfaces_.rbegin(); it != surfaces_.rend(); ++it) {
        if (it->second.params.title == title) {
            return it->first;
        }
    }
    return kNoSurface;
}

void HeadlessBackend::push_input(Event::Type type, SurfaceId surface, int x, int y,
                                 MouseButton button, unsigned modifiers) {
    require(surface, "mouse input");
    Event event = event_for(type, surface);
    event.x = x;
    event.y = y;
    event.button = button;
    event.modifiers = modifiers;
    push(std::move(event));
}

void HeadlessBackend::mouse_down(SurfaceId surface, int x, int y, MouseButton button,
                                 unsigned modifiers) {
    push_input(Event::Type::mouse_down, surface, x, y, button, modifiers);
}

void HeadlessBackend::mouse_up(SurfaceId surface, int x, int y, MouseButton button,
                               unsigned modifiers) {
    push_input(Event::Type::mouse_up, surface, x, y, button, modifiers);
}

void HeadlessBackend::mouse_move(SurfaceId surface, int x, int y, unsigned modifiers) {
    // A move has no button of its own; left merely fills the field.
    push_input(Event::Type::mouse_move, surface, x, y, MouseButton::left, modifiers);
}

void HeadlessBackend::click(SurfaceId surface, int x, int y, MouseButton button,
                            unsigned modifiers) {
    mouse_down(surface, x, y, button, modifiers);
    mouse_up(surface, x, y, button, modifiers);
}

void HeadlessBackend::push_key(Event::Type type, UINT key, unsigned modifiers) {
    // Keys go to the focused surface, so a script must give focus first; a key without one throws
    // instead of being lost.
    if (active_ == kNoSurface) {
        throw std::logic_error("HeadlessBackend: a key with no active surface");
    }
    Event event = event_for(type, active_);
    event.key = key;
    event.modifiers = modifiers;
    push(std::move(event));
}

void HeadlessBackend::key_down(UINT key, unsigned modifiers) {
    push_key(Event::Type::key_down, key, modifiers);
}

void HeadlessBackend::key_up(UINT key, unsigned modifiers) {
    push_key(Event::Type::key_up, key, modifiers);
}

void HeadlessBackend::key(UINT key, unsigned modifiers) {
    key_down(key, modifiers);
    key_up(key, modifiers);
}

void HeadlessBackend::type(std::string_view utf8) {
    if (active_ == kNoSurface) {
        throw std::logic_error("HeadlessBackend: typing with no active surface");
    }
    for (std::size_t at = 0; at < utf8.size();) {
        // Each character becomes one event: "aé" gives "a", then the two bytes C3 A9. A sequence
        // cut off by the end of the text is sent with the bytes it has.
        std::size_t const length =
            std::min(sequence_length(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
        Event event = event_for(Event::Type::text, active_);
        event.text = utf8.substr(at, length);
        push(std::move(event));
        at += length;
    }
}

void HeadlessBackend::close(SurfaceId surface) {
    require(surface, "close");
    push(event_for(Event::Type::close, surface));
}

void HeadlessBackend::focus_in(SurfaceId surface) {
    require(surface, "focus_in");
    change_focus(surface);
}

void HeadlessBackend::focus_out(SurfaceId surface) {
    require(surface, "focus_out");
    // A surface without the focus has none to lose, so nothing is queued. After a real loss, keys
    // and typing throw until some surface gains the focus.
    if (active_ == surface) {
        active_ = kNoSurface;
        push(event_for(Event::Type::focus_out, surface));
    }
}

void HeadlessBackend::expose(SurfaceId surface, RECT const& rect) {
    require(surface, "expose");
    Event event = event_for(Event::Type::expose, surface);
    event.rect = rect;
    push(std::move(event));
}

void HeadlessBackend::push(Event event) {
    queue_.push_back(std::move(event));
}

COLORREF HeadlessBackend::pixel(SurfaceId surface, int x, int y) const {
    cairo_surface_t* backing = require(surface, "pixel").params.backing;
    if (backing == nullptr) {
        throw std::logic_error("HeadlessBackend::pixel: " + describe(surface) +
                               " has no backing store");
    }
    int const width = cairo_image_surface_get_width(backing);
    int const height = cairo_image_surface_get_height(backing);
    // The coordinates are pixels of the backing store, so on a scaled surface they reach further
    // than its logical size.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range("HeadlessBackend::pixel: (" + std::to_string(x) + ", " +
                                std::to_string(y) + ") outside the " + std::to_string(width) +
                                " x " + std::to_string(height) + " " + describe(surface));
    }
    // Drawing that Cairo still holds back must land in the image before its memory is read
    // directly.
    cairo_surface_flush(backing);
    // Rows are a stride apart, which can be more than four bytes times the width.
    unsigned char const* row = cairo_image_surface_get_data(backing) +
                               std::ptrdiff_t(y) * cairo_image_surface_get_stride(backing);
    std::uint32_t argb = 0;
    std::memcpy(&argb, row + std::ptrdiff_t(x) * 4, 4);
    // The top byte of an RGB24 pixel is undefined, so it must not be read as alpha.
    return colour_of_argb(argb, cairo_image_surface_get_format(backing) == CAIRO_FORMAT_ARGB32);
}

void HeadlessBackend::write_png(SurfaceId surface, std::string const& path) const {
    cairo_surface_t* backing = require(surface, "write_png").params.backing;
    // A null store is given a status of its own, so one throw below reports it like a failed
    // write.
    cairo_status_t const status = backing == nullptr
                                      ? CAIRO_STATUS_NULL_POINTER
                                      : cairo_surface_write_to_png(backing, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
    }
}

std::vector<unsigned char> HeadlessBackend::png(SurfaceId surface) const {
    cairo_surface_t* backing = require(surface, "png").params.backing;
    std::vector<unsigned char> bytes;
    if (backing == nullptr ||
        cairo_surface_write_to_png_stream(backing, append_bytes, &bytes) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot encode " + describe(surface) + " as PNG");
    }
    return bytes;
}

std::size_t HeadlessBackend::present_count(SurfaceId surface) const {
    // destroy leaves these counts alone, so the presents of a closed surface can still be asked
    // for until clear_logs.
    auto const found = presents_per_surface_.find(surface);
    return found == presents_per_surface_.end() ? 0 : found->second;
}

void HeadlessBackend::clear_logs() {
    // Only the records of presents and sleeps are emptied; the clock, queued events, steps, hooks
    // and surfaces stay.
    presents_.clear();
    present_count_ = 0;
    presents_per_surface_.clear();
    sleeps_.clear();
}

void HeadlessBackend::on_idle(Step step) {
    steps_.push_back(std::move(step));
}

void HeadlessBackend::script(std::vector<Step> steps) {
    for (Step& step : steps) {
        on_idle(std::move(step));
    }
}

void HeadlessBackend::on_next_sleep(std::function<void()> hook) {
    // A hook that has not yet run is replaced, unlike idle steps, which line up.
    sleep_hook_ = std::move(hook);
}

void HeadlessBackend::on_next_present(std::function<void()> hook) {
    present_hook_ = std::move(hook);
}

HeadlessBackend::SurfaceState& HeadlessBackend::require(SurfaceId surface, char const* operation) {
    auto const found = surfaces_.find(surface);
    if (found == surfaces_.end()) {
        contract::unknown_surface(kName, operation, surface);
    }
    return found->second;
}

HeadlessBackend::SurfaceState const& HeadlessBackend::require(SurfaceId surface,
                                                              char const* operation) const {
    // The cast lets both overloads share one lookup; the lookup changes nothing, and the result is
    // const again.
    return const_cast<HeadlessBackend*>(this)->require(surface, operation);
}

void HeadlessBackend::change_focus(SurfaceId surface) {
    // Giving the focus to the surface that has it queues nothing.
    if (active_ == surface) {
        return;
    }
    // The old surface hears of its loss before the new one hears of its gain, so the program never
    // sees two focused at once.
    if (active_ != kNoSurface) {
        push(event_for(Event::Type::focus_out, active_));
    }
    active_ = surface;
    push(event_for(Event::Type::focus_in, surface));
}

SurfaceId HeadlessBackend::close_target() const {
    // The active surface is chosen even when hidden; without one, the newest visible surface is
    // asked to close.
    if (active_ != kNoSurface) {
        return active_;
    }
    for (auto it = surfaces_.rbegin(); it != surfaces_.rend(); ++it) {
        if (it->second.visible) {
            return it->first;
        }
    }
    return kNoSurface;
}

void HeadlessBackend::fail(std::string const& message) const {
    std::fprintf(stderr, "HeadlessBackend: %s (idle rounds %d, steps left %zu); aborting.\n",
                 message.c_str(), idle_rounds_, steps_.size());
    // abort need not flush streams, so the message is pushed out first. Unlike an exception, it
    // cannot be caught by the loop that is at fault.
    std::fflush(stderr);
    std::abort();
}

}  // namespace platform
