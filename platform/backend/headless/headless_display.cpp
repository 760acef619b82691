/*
 * Plays a display entirely in memory, so that windows can be driven and inspected without a
 * screen. Each surface is a record in a map ordered by id, and calls that stand for the user's
 * actions check the surface or the focus, then append events to one queue, from which next_event
 * takes them in order. Time is a number that waits and sleeps move forward. Presenting copies no
 * pixels: it is counted and perhaps logged, while pixel, image and the PNG writers read the
 * layer's backing store directly. A surface must be active before keys or text can be sent.
 */
#include "platform/backend/headless/headless_display.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/backend/contract.h"
#include "platform/backend/headless/argb.h"
#include "platform/text/utf8.h"

namespace platform {

namespace {

constexpr std::string_view kName = "HeadlessDisplay";

Event event_for(Event::Type type, SurfaceId surface) {
    Event event;
    event.type = type;
    event.surface = surface;
    return event;
}

std::string describe(SurfaceId surface) {
    return "surface " + std::to_string(surface);
}

// Cairo calls this repeatedly with successive pieces of the PNG. The closure is the byte vector
// that png() passes in, so the pieces must be appended in the order they come; any status but
// success would make Cairo give up the encoding.
cairo_status_t append_bytes(void* closure, unsigned char const* data, unsigned int length) {
    static_cast<std::vector<unsigned char>*>(closure)->insert(
        static_cast<std::vector<unsigned char>*>(closure)->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

SurfaceId HeadlessDisplay::create(SurfaceCreateParams const& params) {
    // Both the backing store and the owner are checked before an id is used or a record made, so a
    // refused call leaves no trace.
    contract::check_backing(kName, params);
    POINT position{};
    if (params.owner != kNoSurface) {
        SurfaceState const& owner = require(params.owner, "create");
        if (params.kind == SurfaceKind::popup) {
            SIZE const screen = screen_size();
            // A popup's position is relative to its owner, so the owner's origin is added and the
            // result held on the screen. On a screen 1024 wide, an owner at x 800 and a popup 200
            // wide asked for at x 100 give 900, which is clamped to 824. The inner max keeps the
            // upper bound from falling below 0 for a popup larger than the screen, since
            // std::clamp needs ordered bounds; such a popup starts at 0.
            position = {std::clamp<LONG>(owner.position.x + params.position.x, 0,
                                         std::max<LONG>(0, screen.cx - params.width)),
                        std::clamp<LONG>(owner.position.y + params.position.y, 0,
                                         std::max<LONG>(0, screen.cy - params.height))};
        }
    }
    SurfaceId const id = next_id_++;
    surfaces_[id].params = params;
    surfaces_[id].position = position;
    return id;
}

void HeadlessDisplay::destroy(SurfaceId surface) {
    // The owner's id is copied out first, because the record that holds it is erased on the next
    // line.
    SurfaceId const owner = require(surface, "destroy").params.owner;
    surfaces_.erase(surface);
    // Events still queued for the surface go with it; otherwise next_event could return an id that
    // is no longer valid.
    std::erase_if(queue_, [surface](Event const& event) { return event.surface == surface; });
    if (active_ == surface) {
        // Clearing the active surface before change_focus keeps that method from queueing a
        // focus_out for the surface just destroyed. The owner gets a focus_in if it is still
        // alive; otherwise nothing is active and key input throws until a surface gets the focus.
        active_ = kNoSurface;
        if (surfaces_.contains(owner)) {
            change_focus(owner);
        }
    }
}

void HeadlessDisplay::show(SurfaceId surface, bool visible) {
    require(surface, "show").visible = visible;
}

void HeadlessDisplay::prepare_show(SurfaceId surface) {
    require(surface, "prepare_show").map_requested = true;
}

void HeadlessDisplay::present(SurfaceId surface, RECT const& rect) {
    require(surface, "present");
    ++present_count_;
    ++presents_per_surface_[surface];
    // The counters run whether or not the log is kept; the log adds the rectangle as it was passed
    // and the virtual time.
    if (keep_present_log_) {
        presents_.push_back({surface, rect, now_});
    }
    // The result is dropped because present returns as usual even when the layer has taken a close
    // request.
    take_close_during_hold(queue_);
}

void HeadlessDisplay::set_pointer_shape(SurfaceId surface, PointerShape shape) {
    require(surface, "set_pointer_shape").pointer = shape;
}

void HeadlessDisplay::set_title(SurfaceId surface, std::string_view title) {
    require(surface, "set_title").params.title = title;
}

void HeadlessDisplay::set_icons(SurfaceId surface, IconPixels const& big, IconPixels const& small) {
    SurfaceState& state = require(surface, "set_icons");
    // Both images are checked before either is stored, so a bad small icon does not leave a new
    // big one behind.
    contract::check_icons(kName, big, small);
    state.big_icon = big;
    state.small_icon = small;
}

void HeadlessDisplay::minimise(SurfaceId surface) {
    SurfaceState& state = require(surface, "minimise");
    // Only a real change queues an event, so minimising twice reports minimised once; restore
    // follows the same rule.
    if (!state.iconic) {
        state.iconic = true;
        push(event_for(Event::Type::minimised, surface));
    }
}

void HeadlessDisplay::restore(SurfaceId surface) {
    SurfaceState& state = require(surface, "restore");
    if (state.iconic) {
        state.iconic = false;
        push(event_for(Event::Type::restored, surface));
    }
}

void HeadlessDisplay::activate(SurfaceId surface) {
    require(surface, "activate");
    change_focus(surface);
}

void HeadlessDisplay::replace_backing(SurfaceId surface, cairo_surface_t* backing) {
    SurfaceState& state = require(surface, "replace_backing");
    contract::check_replacement(kName, backing, state.params.width, state.params.height);
    state.params.backing = backing;
    // The new store is shown whole through present, so a replacement also counts as a present and
    // offers queued close requests to the layer.
    present(surface, {0, 0, state.params.width, state.params.height});
}

bool HeadlessDisplay::take(Event& event) {
    if (queue_.empty()) {
        return false;
    }
    event = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

bool HeadlessDisplay::next_event(Event& event, Milliseconds wait) {
    // The poll sources are served before the queue is looked at, so that an event they queue is
    // returned by this call. Only an empty queue lets the clock move: with an event waiting, a
    // wait of 50 ms returns it and leaves the time as it was.
    serve_poll_sources();
    if (take(event)) {
        return true;
    }
    nothing_queued(wait);
    return take(event);
}

// Nothing can arrive on a display without a screen: a wait without a limit leaves the clock.
void HeadlessDisplay::nothing_queued(Milliseconds wait) {
    // kWaitForever is the largest value of its type, so adding it would overflow the clock. A
    // negative wait counts as 0, which keeps time from running backwards.
    if (wait != kWaitForever) {
        now_ += std::max(wait, Milliseconds(0));
    }
}

void HeadlessDisplay::queue_input(Event event) {
    // This check refuses kNoSurface as well, which is why change_caret_blink_time pushes its event
    // directly.
    require(event.surface, "queue_input");
    push(std::move(event));
}

void HeadlessDisplay::serve_poll_sources() {
    if (poll_sources().empty()) {
        return;
    }
    // The display has no connection of its own to watch, so the list of descriptors starts out
    // empty.
    std::vector<pollfd> fds;
    poll_with_sources(poll_sources(), fds, 0);
}

void HeadlessDisplay::sleep(Milliseconds duration) {
    // The clock moves before the sources are served and closes are offered, so code run by either
    // already sees the time at the end of the sleep. The log keeps the duration as it was asked
    // for, even a negative one that moved nothing.
    now_ += std::max(duration, Milliseconds(0));
    sleeps_.push_back(duration);
    serve_poll_sources();
    take_close_during_hold(queue_);
}

void HeadlessDisplay::offer_queued_closes() {
    take_close_during_hold(queue_);
}

HeadlessDisplay::SurfaceState const* HeadlessDisplay::surface(SurfaceId surface) const {
    auto const found = surfaces_.find(surface);
    // An unknown id gives null here instead of the exception that require throws, so a caller can
    // ask whether a surface is still alive.
    return found == surfaces_.end() ? nullptr : &found->second;
}

std::vector<SurfaceId> HeadlessDisplay::surfaces() const {
    std::vector<SurfaceId> alive;
    for (auto const& [id, state] : surfaces_) {
        alive.push_back(id);
    }
    return alive;
}

SurfaceId HeadlessDisplay::find(std::string_view title) const {
    // Ids count upwards, so walking the map backwards finds the newest surface first when several
    // share a title.
    for (auto it = surfaces_.rbegin(); it != surfaces_.rend(); ++it) {
        if (it->second.params.title == title) {
            return it->first;
        }
    }
    return kNoSurface;
}

void HeadlessDisplay::push_input(Event::Type type, SurfaceId surface, int x, int y,
                                 MouseButton button, unsigned modifiers) {
    // Only the surface is checked: the coordinates may lie outside it, as they do while a popup
    // holds the pointer. Mouse input does not move the focus either; that takes activate or
    // focus_in.
    require(surface, "mouse input");
    Event event = event_for(type, surface);
    event.x = x;
    event.y = y;
    event.button = button;
    event.modifiers = modifiers;
    push(std::move(event));
}

void HeadlessDisplay::mouse_down(SurfaceId surface, int x, int y, MouseButton button,
                                 unsigned modifiers) {
    push_input(Event::Type::mouse_down, surface, x, y, button, modifiers);
}

void HeadlessDisplay::mouse_up(SurfaceId surface, int x, int y, MouseButton button,
                               unsigned modifiers) {
    push_input(Event::Type::mouse_up, surface, x, y, button, modifiers);
}

void HeadlessDisplay::mouse_move(SurfaceId surface, int x, int y, unsigned modifiers) {
    push_input(Event::Type::mouse_move, surface, x, y, MouseButton::left, modifiers);
}

void HeadlessDisplay::click(SurfaceId surface, int x, int y, MouseButton button,
                            unsigned modifiers) {
    mouse_down(surface, x, y, button, modifiers);
    mouse_up(surface, x, y, button, modifiers);
}

namespace {

// The headless display has no keyboard: its keys are the layer's virtual keys alone, with the
// modifiers as X numbers them.
DisplayKey display_key(Event::Type type, UINT key, unsigned modifiers) {
    DisplayKey k;
    k.pressed = type == Event::Type::key_down;
    k.key = key;
    k.keycode = key;
    // The layer's bits and X's differ except for Shift: Control goes from 2 to 4 and Alt from 4 to
    // 8. Control with Alt, 6 here, therefore becomes 12.
    k.state = ((modifiers & kShift) != 0 ? 1u : 0u) | ((modifiers & kControl) != 0 ? 4u : 0u) |
              ((modifiers & kAlt) != 0 ? 8u : 0u);
    return k;
}

}  // namespace

void HeadlessDisplay::push_key(Event::Type type, UINT key, unsigned modifiers) {
    if (active_ == kNoSurface) {
        throw std::logic_error("HeadlessDisplay: a key with no active surface");
    }
    // The key watcher is asked before anything is queued, and a key it takes leaves no event.
    // Press and release are offered separately, so it may take one and leave the other.
    if (keys_watched() && key_taken(display_key(type, key, modifiers))) {
        return;
    }
    Event event = event_for(type, active_);
    event.key = key;
    event.modifiers = modifiers;
    push(std::move(event));
}

void HeadlessDisplay::key_down(UINT key, unsigned modifiers) {
    push_key(Event::Type::key_down, key, modifiers);
}

void HeadlessDisplay::key_up(UINT key, unsigned modifiers) {
    push_key(Event::Type::key_up, key, modifiers);
}

void HeadlessDisplay::key(UINT key, unsigned modifiers) {
    key_down(key, modifiers);
    key_up(key, modifiers);
}

void HeadlessDisplay::type(std::string_view text) {
    if (active_ == kNoSurface) {
        throw std::logic_error("HeadlessDisplay: typing with no active surface");
    }
    // Each step of the loop queues one text event that ends at the next UTF-8 boundary, so a
    // character of several bytes is not split. "aé" is three bytes and gives two events, of one
    // and two bytes. The text goes straight to the queue, without key events and without the key
    // watcher.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t const end = utf8::next_boundary(text, at);
        Event event = event_for(Event::Type::text, active_);
        event.text = text.substr(at, end - at);
        push(std::move(event));
        at = end;
    }
}

void HeadlessDisplay::close(SurfaceId surface) {
    require(surface, "close");
    push(event_for(Event::Type::close, surface));
}

void HeadlessDisplay::focus_in(SurfaceId surface) {
    require(surface, "focus_in");
    change_focus(surface);
}

void HeadlessDisplay::focus_out(SurfaceId surface) {
    require(surface, "focus_out");
    // Taking the focus from a surface that does not have it does nothing. Otherwise no other
    // surface receives it, so key and type throw until one is made active.
    if (active_ == surface) {
        active_ = kNoSurface;
        push(event_for(Event::Type::focus_out, surface));
    }
}

void HeadlessDisplay::expose(SurfaceId surface, RECT const& rect) {
    require(surface, "expose");
    Event event = event_for(Event::Type::expose, surface);
    event.rect = rect;
    push(std::move(event));
}

POINT HeadlessDisplay::screen_origin(SurfaceId surface) const {
    return require(surface, "screen_origin").position;
}

void HeadlessDisplay::move(SurfaceId surface, POINT position) {
    require(surface, "move").position = position;
}

void HeadlessDisplay::change_scale(SurfaceId surface, double scale) {
    require(surface, "change_scale");
    // Only the event is queued. The surface keeps its old backing store until the layer answers
    // with replace_backing.
    Event event = event_for(Event::Type::scale_changed, surface);
    event.scale = scale;
    push(std::move(event));
}

void HeadlessDisplay::change_caret_blink_time(Milliseconds time) {
    caret_blink_time_ = time;
    push(event_for(Event::Type::caret_blink_changed, kNoSurface));
}

void HeadlessDisplay::push(Event event) {
    queue_.push_back(std::move(event));
}

COLORREF HeadlessDisplay::pixel(SurfaceId surface, int x, int y) const {
    cairo_surface_t* backing = require(surface, "pixel").params.backing;
    if (backing == nullptr) {
        throw std::logic_error("HeadlessDisplay::pixel: " + describe(surface) +
                               " has no backing store");
    }
    int const width = cairo_image_surface_get_width(backing);
    int const height = cairo_image_surface_get_height(backing);
    // The limits are those of the backing store, so x and y are device pixels: a surface 100
    // logical pixels wide at scale 2 accepts x from 0 to 199.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range("HeadlessDisplay::pixel: (" + std::to_string(x) + ", " +
                                std::to_string(y) + ") outside the " + std::to_string(width) +
                                " x " + std::to_string(height) + " " + describe(surface));
    }
    // Cairo may hold drawing back, and must be flushed before the image's memory is read directly.
    cairo_surface_flush(backing);
    // Rows are stride bytes apart, which can be more than width * 4. The offset is computed as
    // ptrdiff_t so that a large image does not overflow an int.
    unsigned char const* row = cairo_image_surface_get_data(backing) +
                               std::ptrdiff_t(y) * cairo_image_surface_get_stride(backing);
    std::uint32_t argb = 0;
    std::memcpy(&argb, row + std::ptrdiff_t(x) * 4, 4);
    // The top byte of an RGB24 pixel is unused and may hold anything, so it is read as alpha for
    // ARGB32 alone.
    return colour_of_argb(argb, cairo_image_surface_get_format(backing) == CAIRO_FORMAT_ARGB32);
}

HeadlessDisplay::Image HeadlessDisplay::image(SurfaceId surface) const {
    cairo_surface_t* backing = require(surface, "image").params.backing;
    Image image{
        cairo_image_surface_get_width(backing), cairo_image_surface_get_height(backing), {}};
    image.pixels.reserve(std::size_t(image.width) * std::size_t(image.height));
    // Pixels are stored row by row from the top, so the one at x, y is at index y * width + x.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            image.pixels.push_back(pixel(surface, x, y));
        }
    }
    return image;
}

void HeadlessDisplay::write_png(SurfaceId surface, std::string const& path) const {
    cairo_surface_t* backing = require(surface, "write_png").params.backing;
    // A surface without a backing store is given an error status of its own, so that it is
    // reported by the same exception as a failed write.
    cairo_status_t const status = backing == nullptr
                                      ? CAIRO_STATUS_NULL_POINTER
                                      : cairo_surface_write_to_png(backing, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
    }
}

std::vector<unsigned char> HeadlessDisplay::png(SurfaceId surface) const {
    cairo_surface_t* backing = require(surface, "png").params.backing;
    std::vector<unsigned char> bytes;
    if (backing == nullptr ||
        cairo_surface_write_to_png_stream(backing, append_bytes, &bytes) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot encode " + describe(surface) + " as PNG");
    }
    return bytes;
}

std::size_t HeadlessDisplay::present_count(SurfaceId surface) const {
    // The surface is not required to be alive: counts outlast destroy, and one that was never
    // presented gives 0.
    auto const found = presents_per_surface_.find(surface);
    return found == presents_per_surface_.end() ? 0 : found->second;
}

void HeadlessDisplay::clear_logs() {
    // The total and the counts per surface are reset together so that they keep agreeing.
    // Surfaces, queued events and the clock are left alone.
    presents_.clear();
    present_count_ = 0;
    presents_per_surface_.clear();
    sleeps_.clear();
}

HeadlessDisplay::SurfaceState& HeadlessDisplay::require(SurfaceId surface, char const* operation) {
    // Uses find because operator[] would create a record for an unknown id. Callers run this
    // before they change anything, so the exception leaves the display as it was.
    auto const found = surfaces_.find(surface);
    if (found == surfaces_.end()) {
        contract::unknown_surface(kName, operation, surface);
    }
    return found->second;
}

HeadlessDisplay::SurfaceState const& HeadlessDisplay::require(SurfaceId surface,
                                                              char const* operation) const {
    // Dropping const is sound here because the other overload only looks the record up, and the
    // result is handed back as const.
    return const_cast<HeadlessDisplay*>(this)->require(surface, operation);
}

void HeadlessDisplay::change_focus(SurfaceId surface) {
    // Activating the surface that is already active queues nothing. Moving from surface 1 to 2
    // queues focus_out for 1 and then focus_in for 2. The active surface changes at once, before
    // the program has read either event, so a key sent straight afterwards goes to 2 and arrives
    // behind its focus_in.
    if (active_ == surface) {
        return;
    }
    if (active_ != kNoSurface) {
        push(event_for(Event::Type::focus_out, active_));
    }
    active_ = surface;
    push(event_for(Event::Type::focus_in, surface));
}

}  // namespace platform
