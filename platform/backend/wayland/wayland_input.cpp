// How the Wayland backend turns the seat's keyboard and pointer into the layer's events.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/backend/common/cursor_theme.h"
#include "platform/backend/wayland/wayland_backend.h"
#include "platform/backend/wayland/wayland_surface.h"

namespace platform {
namespace wayland {

// Turns the seat's keyboard and pointer events into the layer's own events. The static handlers
// recover the backend from the listener's data pointer, record focus, position and serials in it,
// then call its pointer_event or key, which push events for a surface. Devices come and go with
// the seat's capabilities. Keyboard focus is just noted on enter and leave; settle_focus later
// compares it with each surface's focused flag and pushes the difference. Key strokes go through
// key_events, which makes them wait in line while keys are watched and one is already offered.
struct InputListeners {
    static void capabilities(void* data, wl_seat* seat, std::uint32_t caps);
    static void seat_name(void*, wl_seat*, char const*) {}

    static void keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                       std::uint32_t size);
    static void keyboard_enter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface,
                               wl_array*);
    static void keyboard_leave(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface);
    static void key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t time,
                    std::uint32_t key, std::uint32_t state);
    static void modifiers(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
    static void repeat_info(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay);

    static void pointer_enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                              wl_fixed_t x, wl_fixed_t y);
    static void pointer_leave(void* data, wl_pointer*, std::uint32_t serial, wl_surface*);
    static void motion(void* data, wl_pointer*, std::uint32_t time, wl_fixed_t x, wl_fixed_t y);
    static void button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t time,
                       std::uint32_t button, std::uint32_t state);
    // Scrolling is not reported to the layer. The empty handlers still have to exist, because
    // libwayland aborts when an event arrives whose handler is null.
    static void axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
    static void frame(void*, wl_pointer*) {}
    static void axis_source(void*, wl_pointer*, std::uint32_t) {}
    static void axis_stop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
    static void axis_discrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
};

namespace {

// libwayland keeps the pointer to a listener table and not a copy, so these tables have static
// storage.
wl_seat_listener const kSeatListener{InputListeners::capabilities, InputListeners::seat_name};
wl_keyboard_listener const kKeyboardListener{
    InputListeners::keymap, InputListeners::keyboard_enter, InputListeners::keyboard_leave,
    InputListeners::key,    InputListeners::modifiers,      InputListeners::repeat_info};
// Entries follow the protocol's event order. The last one is null, which holds only while the seat
// is bound at a version too old to send that event.
wl_pointer_listener const kPointerListener{
    InputListeners::pointer_enter, InputListeners::pointer_leave,
    InputListeners::motion,        InputListeners::button,
    InputListeners::axis,          InputListeners::frame,
    InputListeners::axis_source,   InputListeners::axis_stop,
    InputListeners::axis_discrete, nullptr};

// Valid only because every add_listener call for these tables passes the WaylandBackend itself as
// data.
WaylandBackend& backend_of(void* data) {
    return *static_cast<WaylandBackend*>(data);
}

// Surface-local coordinates are logical units already; a fraction of a unit is dropped.
int logical(wl_fixed_t value) {
    // Floor, not a cast alone, so that values below zero round the same way as those above: 2.75
    // gives 2 and -0.25 gives -1, where truncation would give 0 and put the point inside the
    // surface.
    return int(std::floor(wl_fixed_to_double(value)));
}

}  // namespace

void InputListeners::capabilities(void* data, wl_seat* seat, std::uint32_t caps) {
    WaylandBackend& b = backend_of(data);
    bool const keyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    bool const pointer = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
    // The seat sends its whole capability set again at each change, so the null checks keep a
    // device that is already held from being created twice.
    if (keyboard && b.keyboard_device_ == nullptr) {
        b.keyboard_device_ = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(b.keyboard_device_, &kKeyboardListener, &b);
    } else if (!keyboard && b.keyboard_device_ != nullptr) {
        // The window stays the active one: only its keyboard is gone.
        wl_keyboard_release(b.keyboard_device_);
        b.keyboard_device_ = nullptr;
        b.keyboard_.release_all();
    }
    if (pointer && b.pointer_device_ == nullptr) {
        b.pointer_device_ = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(b.pointer_device_, &kPointerListener, &b);
    } else if (!pointer && b.pointer_device_ != nullptr) {
        wl_pointer_release(b.pointer_device_);
        // Null again, so that show_cursor returns early and a pointer plugged in later gets a new
        // object.
        b.pointer_device_ = nullptr;
    }
}

void InputListeners::keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                            std::uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        // A private mapping, since newer versions of the protocol allow the compositor to pass a
        // descriptor that cannot be mapped shared.
        void* const text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            // The text ends in a NUL that the keymap parser does not want.
            std::string_view source(static_cast<char const*>(text), size);
            if (!source.empty() && source.back() == '\0') {
                source.remove_suffix(1);
            }
            // The view points into the mapping, which ends with the next statement: keep_keymap
            // must be finished with it when it returns.
            backend_of(data).keyboard_.keep_keymap(source);
            munmap(text, size);
        }
    }
    // The descriptor belongs to the client once received, so it is closed on every path, including
    // an unknown format and a failed mapping.
    close(fd);
}

// The keyboard's surface is the active window (a surface of its decorations stands for it). What
// counts is where it is once a batch of events is handled (settle_focus): compositors leave and
// enter the same surface again when the keyboard device changes, and that is no change of the
// active window.
void InputListeners::keyboard_enter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface,
                                    wl_array*) {
    WaylandBackend& b = backend_of(data);
    // The surface is null when the client destroyed it while the event was on its way. One that
    // find does not know, but that is not null, counts as a decoration's.
    b.keyboard_focus_ = surface != nullptr ? b.find(surface) : nullptr;
    b.keyboard_on_decoration_ = surface != nullptr && b.keyboard_focus_ == nullptr;
}

void InputListeners::keyboard_leave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    WaylandBackend& b = backend_of(data);
    // The releases of keys still held go to whichever surface has the keyboard next, so they are
    // let go here. No focus_out is pushed yet; that is left to settle_focus.
    b.keyboard_.release_all();
    b.keyboard_focus_ = nullptr;
    b.keyboard_on_decoration_ = false;
}

void InputListeners::key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t,
                         std::uint32_t key, std::uint32_t state) {
    WaylandBackend& b = backend_of(data);
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
        // make_popup grabs the seat with this serial. Only presses set it, because a grab has to
        // name the input that caused it.
        b.press_serial_ = serial;
    }
    // XKB keycodes are the kernel's evdev codes plus 8: the A key, evdev 30, becomes 38.
    b.key(key + 8, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}

void InputListeners::modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                               std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    backend_of(data).keyboard_.set_modifiers(depressed, latched, locked, group);
}

void InputListeners::repeat_info(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    backend_of(data).keyboard_.set_repeat(rate, delay);
}

void InputListeners::pointer_enter(void* data, wl_pointer*, std::uint32_t serial,
                                   wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    WaylandBackend& b = backend_of(data);
    b.pointer_focus_ = surface != nullptr ? b.find(surface) : nullptr;
    // wl_pointer_set_cursor wants the serial of the latest enter, so this is kept apart from
    // press_serial_, which changes with every press.
    b.pointer_serial_ = serial;
    b.pointer_x_ = logical(x);
    b.pointer_y_ = logical(y);
    // The cursor image is undefined after an enter until the client sets it, so it is set each
    // time. Focus and serial must be stored before this call, which reads both.
    b.show_cursor();
    b.pointer_event(Event::Type::mouse_move, MouseButton::left);
}

void InputListeners::pointer_leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    // With no focus, pointer_event and show_cursor do nothing until the next enter.
    backend_of(data).pointer_focus_ = nullptr;
}

void InputListeners::motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    WaylandBackend& b = backend_of(data);
    b.pointer_x_ = logical(x);
    b.pointer_y_ = logical(y);
    b.pointer_event(Event::Type::mouse_move, MouseButton::left);
}

void InputListeners::button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t,
                            std::uint32_t button, std::uint32_t state) {
    struct Button {
        std::uint32_t code;
        MouseButton button;
    };
    static constexpr std::array kButtons{Button{BTN_LEFT, MouseButton::left},
                                         Button{BTN_MIDDLE, MouseButton::middle},
                                         Button{BTN_RIGHT, MouseButton::right}};
    WaylandBackend& b = backend_of(data);
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
        b.press_serial_ = serial;
    }
    // A button outside the table pushes no event, though its press has still updated
    // press_serial_.
    for (Button const& known : kButtons) {
        if (known.code == button) {
            b.pointer_event(state == WL_POINTER_BUTTON_STATE_PRESSED ? Event::Type::mouse_down
                                                                     : Event::Type::mouse_up,
                            known.button);
        }
    }
}

}  // namespace wayland

using wayland::InputListeners;

void WaylandBackend::add_seat_listener() {
    wl_seat_add_listener(seat_, &wayland::kSeatListener, this);
}

void WaylandBackend::show_cursor() {
    if (pointer_device_ == nullptr || pointer_focus_ == nullptr) {
        return;
    }
    // The theme's images at the integer scale above the window's; sizes that the desktop gives
    // are logical on Wayland (the desktop's scale is 1).
    int const image_scale = std::max(1, int(std::ceil(pointer_focus_->scale)));
    // The theme is loaded again only when the integer scale changes; going from 1.25 to 1.5 keeps
    // the images for 2. A load that failed leaves null and is tried again at the next call.
    if (cursor_theme_ == nullptr || cursor_theme_scale_ != image_scale) {
        if (cursor_theme_ != nullptr) {
            wl_cursor_theme_destroy(cursor_theme_);
        }
        CursorTheme const theme =
            cursor_theme(std::getenv("XCURSOR_THEME"), nullptr, std::getenv("XCURSOR_SIZE"),
                         nullptr, 1, image_scale);
        cursor_theme_ = wl_cursor_theme_load(theme.name.empty() ? nullptr : theme.name.c_str(),
                                             theme.size, shm_);
        cursor_theme_scale_ = image_scale;
    }
    if (cursor_surface_ == nullptr) {
        cursor_surface_ = wl_compositor_create_surface(compositor_);
    }
    char const* const name =
        pointer_focus_->pointer_shape == PointerShape::text ? "xterm" : "left_ptr";
    wl_cursor* const cursor =
        cursor_theme_ ? wl_cursor_theme_get_cursor(cursor_theme_, name) : nullptr;
    if (cursor == nullptr || cursor->image_count == 0) {
        return;
    }
    // Only the first image is used, so an animated cursor stands still. Its buffer belongs to the
    // theme and is not destroyed here.
    wl_cursor_image* const image = cursor->images[0];
    wl_surface_set_buffer_scale(cursor_surface_, image_scale);
    wl_surface_attach(cursor_surface_, wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage_buffer(cursor_surface_, 0, 0, int(image->width), int(image->height));
    wl_surface_commit(cursor_surface_);
    // The hotspot is given in image pixels, but the protocol wants surface units: 9 at image scale
    // 2 becomes 4.
    wl_pointer_set_cursor(pointer_device_, pointer_serial_, cursor_surface_,
                          int(image->hotspot_x) / image_scale, int(image->hotspot_y) / image_scale);
}

void WaylandBackend::set_pointer_shape(SurfaceId id, PointerShape shape) {
    wayland::Surface& s = surface(id, "set_pointer_shape");
    if (s.pointer_shape != shape) {
        s.pointer_shape = shape;
        // For a surface not under the pointer the shape is just stored; the next pointer_enter
        // shows it.
        if (pointer_focus_ == &s) {
            show_cursor();
        }
    }
}

wayland::Surface* WaylandBackend::shown_popup() const {
    for (auto const& s : surfaces_) {
        if (s->popup != nullptr && s->shown) {
            return s.get();
        }
    }
    return nullptr;
}

// Works for libdecor windows only: frame is set in decorate and activated in frame_configure. With
// the compositor's decorations there is no frame and the result is null.
wayland::Surface* WaylandBackend::activated_window() const {
    for (auto const& s : surfaces_) {
        if (s->frame != nullptr && s->activated) {
            return s.get();
        }
    }
    return nullptr;
}

wayland::Surface* WaylandBackend::keyboard_window() const {
    if (keyboard_focus_ == nullptr) {
        return keyboard_on_decoration_ ? activated_window() : nullptr;
    }
    if (keyboard_focus_->popup == nullptr) {
        return keyboard_focus_;
    }
    // A popup with the keyboard stands for its owner, which is looked up by id; if the owner is no
    // longer among the surfaces, no window has the keyboard.
    for (auto const& s : surfaces_) {
        if (s->id == keyboard_focus_->owner) {
            return s.get();
        }
    }
    return nullptr;
}

// A menu's grab moves the keyboard to the menu, and that is no change of the active window.
void WaylandBackend::settle_focus() {
    wayland::Surface* const active = keyboard_window();
    // Focus leaves the old window before it enters the new one, so the layer never sees two
    // focused. After a leave and enter of the same surface within a batch, active is already
    // focused and nothing is pushed.
    for (auto const& s : surfaces_) {
        if (s->focused && s.get() != active) {
            s->focused = false;
            push_for(*s, Event::Type::focus_out);
        }
    }
    if (active != nullptr && !active->focused) {
        active->focused = true;
        push_for(*active, Event::Type::focus_in);
    }
}

// While a popup is shown, the pointer over its owner is reported in the popup's coordinates,
// outside it, as a pointer grab would report it.
void WaylandBackend::pointer_event(Event::Type type, MouseButton button) {
    if (pointer_focus_ == nullptr) {
        return;
    }
    Event event;
    event.type = type;
    event.surface = pointer_focus_->id;
    // Undoes the scaling of shown_length: with units of 1.25, a pointer at 101 is at 80.8 and
    // reported as 80.
    event.x = int(std::floor(pointer_x_ / pointer_focus_->units));
    event.y = int(std::floor(pointer_y_ / pointer_focus_->units));
    wayland::Surface const* const popup = shown_popup();
    if (popup != nullptr && popup != pointer_focus_ && popup->owner == pointer_focus_->id) {
        // The popup's position is in its owner's client coordinates, so subtracting is enough.
        // With the popup at (20, 30), a pointer at (15, 40) over the owner becomes (-5, 10), left
        // of the popup.
        event.surface = popup->id;
        event.x -= popup->position.x;
        event.y -= popup->position.y;
    }
    event.button = button;
    event.modifiers = keyboard_.modifiers();
    push(std::move(event));
}

void WaylandBackend::key(std::uint32_t keycode, bool pressed) {
    if (keyboard_window() == nullptr || !keyboard_.has_keymap()) {
        return;
    }
    if (pressed) {
        key_events(keyboard_.press(keycode, Clock::now()), Event::Type::key_down);
    } else {
        key_events(keyboard_.release(keycode), Event::Type::key_up);
    }
}

void WaylandBackend::key_events(wayland::KeyStroke const& stroke, Event::Type type) {
    // While keys are watched, a stroke waits if another is already offered. It also waits behind
    // strokes in the queue, or it would overtake them: after the down of A is offered, the up of A
    // and the down of B keep their order.
    if (keys_watched() && (key_offered_ || !waiting_keys_.empty())) {
        waiting_keys_.emplace_back(stroke, type);
        return;
    }
    key_offered_ = keys_watched();
    deliver_key(stroke, type);
}

bool WaylandBackend::deliver_waiting_key() {
    if (waiting_keys_.empty()) {
        return false;
    }
    // Moved out into a value first, since pop_front destroys the element.
    auto const [stroke, type] = std::move(waiting_keys_.front());
    waiting_keys_.pop_front();
    key_offered_ = true;
    if (keyboard_window() != nullptr) {
        deliver_key(stroke, type);
    }
    // True means a stroke left the queue, even if it was dropped because no window has the
    // keyboard any more.
    return true;
}

// A key down is followed by the characters it typed; a key up has none.
void WaylandBackend::deliver_key(wayland::KeyStroke const& stroke, Event::Type type) {
    // Callers make sure that keyboard_window is not null, as the events below take its id. A
    // stroke that key_taken claims yields neither a key event nor text.
    if (keys_watched()) {
        DisplayKey const reported{type == Event::Type::key_down,
                                  stroke.keysym,
                                  stroke.keycode,
                                  stroke.state,
                                  stroke.text,
                                  0,
                                  stroke.key};
        if (key_taken(reported)) {
            return;
        }
    }
    // A stroke whose key is 0 can still carry text, and then only the text event is pushed.
    if (stroke.key != 0) {
        Event event;
        event.type = type;
        event.surface = keyboard_window()->id;
        event.key = stroke.key;
        event.modifiers = stroke.modifiers;
        push(std::move(event));
    }
    if (!stroke.text.empty()) {
        Event typed;
        typed.type = Event::Type::text;
        typed.surface = keyboard_window()->id;
        typed.text = stroke.text;
        typed.modifiers = stroke.modifiers;
        push(std::move(typed));
    }
}

void WaylandBackend::repeat_keys() {
    if (keyboard_window() == nullptr) {
        return;
    }
    // The count is taken once, so a late call catches up: three repeats due give three key downs
    // with no key up between. They pass through key_events and wait in line like real presses.
    for (int n = keyboard_.repeats_due(Clock::now()); n > 0; --n) {
        key_events(keyboard_.repeated(), Event::Type::key_down);
    }
}

}  // namespace platform
