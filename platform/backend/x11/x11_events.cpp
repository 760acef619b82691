// How the X11 backend turns what the server sends into the layer's events.
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend/common/keysyms.h"
#include "platform/backend/x11/client_message.h"
#include "platform/backend/x11/desktop_settings.h"
#include "platform/backend/x11/key_map.h"
#include "platform/backend/x11/window_properties.h"
#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_surface.h"
#include "platform/device_scale.h"
#include "platform/text/utf8.h"

namespace platform {
namespace {

// Turns one raw X event at a time into the layer's events, which go out through push(). The event
// first passes the key hold, the input method's filter, the keyboard map and the settings watch;
// what is left is matched to a surface by its window and handed to the handler for its type. The
// handlers also keep the surface's record of focus, mapping, iconic state and origin in step with
// the server, and most compare with that record first, so a repeated notice pushes nothing. Pixels
// are put back here at once, before the layer hears of an exposure.
Event event_of(Event::Type type, x11::Surface const& surface) {
    Event event;
    event.type = type;
    event.surface = surface.id;
    return event;
}

// Looks the key up by its unshifted and shifted symbols and ignores the event's state, so a key
// has the same virtual key with Shift held or not. Callers take 0 as a key without a virtual key
// and push no key event for it.
UINT key_of(XKeyEvent& event) {
    return virtual_key_of_levels(XLookupKeysym(&event, 0), XLookupKeysym(&event, 1));
}

// X reports the state as it was just before the event: the press of Shift itself does not yet
// carry Shift, while its release still does.
unsigned modifiers_of(XKeyEvent& event) {
    unsigned modifiers = x11::modifiers(event.state);
    if (XLookupKeysym(&event, 0) == XK_ISO_Left_Tab) {
        modifiers |= kShift;  // a key that is Shift+Tab by itself
    }
    return modifiers;
}

// The characters that a key press types, after the input method's composition.
std::string typed_text(XIC input_context, XKeyEvent& event) {
    // Room for ordinary input; a longer composed string takes the overflow path below.
    char buffer[64];
    KeySym keysym = NoSymbol;
    if (!input_context) {
        // No input method: Latin-1 characters, re-encoded as UTF-8.
        int const length = XLookupString(&event, buffer, sizeof buffer, &keysym, nullptr);
        // A byte such as 0xE9 becomes the two bytes 0xC3 0xA9. The cast to unsigned char matters
        // where char is signed: without it the byte would arrive as a negative number.
        std::string text;
        for (int i = 0; i < length; ++i) {
            utf8::append(text, static_cast<unsigned char>(buffer[i]));
        }
        return text;
    }
    // Xutf8LookupString is defined for key presses only, so releases must not come through here.
    Status status = XLookupNone;
    int length = Xutf8LookupString(input_context, &event, buffer, sizeof buffer, &keysym, &status);
    // On overflow the buffer holds nothing usable and the returned length is the number of bytes
    // needed, so the same event is looked up again into a string of that size.
    if (status == XBufferOverflow) {
        std::string text(std::size_t(length), '\0');
        length = Xutf8LookupString(input_context, &event, text.data(), length, &keysym, &status);
        text.resize(std::size_t(length));
        return status == XLookupChars || status == XLookupBoth ? text : std::string{};
    }
    // With any other status there is no text, and the buffer must not be read.
    if (status != XLookupChars && status != XLookupBoth) {
        return {};
    }
    return std::string(buffer, std::size_t(length));
}

}  // namespace

// The order of these tests matters. A key is held before XFilterEvent sees it, since no input
// context exists yet; once put back in the queue it passes through here again and is filtered
// then.
void X11Backend::handle(XEvent& event) {
    if (hold_key(event)) {
        return;  // until the input method is open
    }
    if (XFilterEvent(&event, None)) {
        return;  // taken by the input method (a dead key, a compose sequence)
    }
    // This notice concerns the whole keyboard and no surface, so it is dealt with before the
    // lookup by window. Without the refresh, Xlib would go on translating keycodes with its old
    // table.
    if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);  // keys remapped (a layout switch, xdotool)
        return;
    }
    // Tested before the surface lookup, so a settings event is followed even when its window is
    // not one of the surfaces.
    if (settings_.follow(event)) {
        follow_caret_blink();
        return;
    }
    // Events can still be queued for a window whose surface is already forgotten; they are dropped
    // here.
    x11::Surface* const s = find(event.xany.window);
    if (!s) {
        return;
    }
    switch (event.type) {
        case KeyPress:
            handle_key_press(*s, event.xkey);
            break;
        case KeyRelease:
            handle_key_release(*s, event.xkey);
            break;
        case ButtonPress:
            handle_button(*s, event.xbutton, Event::Type::mouse_down);
            break;
        case ButtonRelease:
            handle_button(*s, event.xbutton, Event::Type::mouse_up);
            break;
        // Positions arrive in device pixels and leave in logical ones: at scale 2, device x 5 lies
        // in logical pixel 2.
        case MotionNotify: {
            Event move = event_of(Event::Type::mouse_move, *s);
            move.x = logical_coordinate(event.xmotion.x, s->scale);
            move.y = logical_coordinate(event.xmotion.y, s->scale);
            move.modifiers = x11::modifiers(event.xmotion.state);
            push(std::move(move));
            break;
        }
        case FocusIn:
        case FocusOut:
            handle_focus(*s, event.xfocus);
            break;
        case ClientMessage:
            handle_client_message(*s, event.xclient);
            break;
        case Expose:
            handle_expose(*s, event.xexpose);
            break;
        case MapNotify:
            handle_map(*s, true);
            break;
        case UnmapNotify:
            handle_map(*s, false);
            break;
        case PropertyNotify:
            handle_property(*s, event.xproperty);
            break;
        case ConfigureNotify:
        case ReparentNotify:
            handle_configure(*s, event);
            break;
        case DestroyNotify:
            window_destroyed_elsewhere();
            break;
        default:
            break;
    }
}

// Uses XLookupString rather than the input context, so releases can be described as well as
// presses. The text and keysym follow the modifiers, while key.key does not.
DisplayKey X11Backend::display_key(XKeyEvent& event) {
    DisplayKey key;
    key.pressed = event.type == KeyPress;
    char buffer[16];
    KeySym keysym = NoSymbol;
    int const length = XLookupString(&event, buffer, sizeof buffer, &keysym, nullptr);
    for (int i = 0; i < length; ++i) {
        utf8::append(key.text, static_cast<unsigned char>(buffer[i]));
    }
    key.keysym = static_cast<std::uint32_t>(keysym);
    key.keycode = event.keycode;
    key.state = event.state;
    // Server times are 32 bits wide in the protocol, so the narrowing loses nothing.
    key.time = static_cast<std::uint32_t>(event.time);
    key.key = key_of(event);
    return key;
}

// One press can give a key_down, a text event, both or neither. The user time is noted even for a
// key that the watcher takes; such a key goes no further, and the watcher's description is only
// built while keys are watched.
void X11Backend::handle_key_press(x11::Surface const& s, XKeyEvent& event) {
    note_user_time(s, event.time);
    if (keys_watched() && key_taken(display_key(event))) {
        return;
    }
    std::string text = typed_text(s.input_context, event);
    unsigned const modifiers = modifiers_of(event);
    // The key goes out before the text it types. The two are independent: a key without a virtual
    // key can still type.
    if (UINT const key = key_of(event)) {
        Event down = event_of(Event::Type::key_down, s);
        down.key = key;
        down.modifiers = modifiers;
        push(std::move(down));
    }
    if (types_text(modifiers, text)) {
        Event typed = event_of(Event::Type::text, s);
        typed.text = std::move(text);
        typed.modifiers = modifiers;
        push(std::move(typed));
    }
}

// The watcher is asked again for the release, apart from its answer to the press. Text comes from
// presses alone, and a release does not count as new user input.
void X11Backend::handle_key_release(x11::Surface const& s, XKeyEvent& event) {
    if (keys_watched() && key_taken(display_key(event))) {
        return;
    }
    if (UINT const key = key_of(event)) {
        Event up = event_of(Event::Type::key_up, s);
        up.key = key;
        up.modifiers = modifiers_of(event);
        push(std::move(up));
    }
}

void X11Backend::handle_button(x11::Surface const& s, XButtonEvent const& event, Event::Type type) {
    // In the order of X's button numbers, 1 to 3, so that the number less Button1 is the index.
    static constexpr MouseButton kButtons[] = {MouseButton::left, MouseButton::middle,
                                               MouseButton::right};
    // Comes before the button filter, so that a turn of the wheel, which X sends as button
    // presses, counts as user input too.
    if (type == Event::Type::mouse_down) {
        note_user_time(s, event.time);
    }
    // Also keeps the index into kButtons within 0..2.
    if (event.button < Button1 || event.button > Button3) {
        return;  // wheel and extra buttons
    }
    Event press = event_of(type, s);
    press.x = logical_coordinate(event.x, s.scale);
    press.y = logical_coordinate(event.y, s.scale);
    press.button = kButtons[event.button - Button1];
    press.modifiers = x11::modifiers(event.state);
    push(std::move(press));
}

// Focus moving inside the window, following the pointer, or taken by a keyboard grab (a window
// manager's switcher) is not a change of the active window.
void X11Backend::handle_focus(x11::Surface& s, XFocusChangeEvent const& event) {
    if (event.detail == NotifyInferior || event.detail == NotifyPointer ||
        event.mode == NotifyGrab || event.mode == NotifyUngrab) {
        return;
    }
    bool const focused = event.type == FocusIn;
    // The record makes focus_in and focus_out alternate; a second notice of the same state is
    // dropped.
    if (focused == s.focused) {
        return;
    }
    s.focused = focused;
    if (s.input_context) {
        focused ? XSetICFocus(s.input_context) : XUnsetICFocus(s.input_context);
    }
    push(event_of(focused ? Event::Type::focus_in : Event::Type::focus_out, s));
}

void X11Backend::handle_client_message(x11::Surface const& s, XClientMessageEvent const& event) {
    switch (x11::client_message_kind(event, atoms_)) {
        case x11::ClientMessageKind::close_request:
            push(event_of(Event::Type::close, s));
            break;
        // The answer goes to the root window with the substructure masks, which is how a window
        // manager receives it. The flush sends it now; left in Xlib's output buffer, it could come
        // too late and the program be taken for hung.
        case x11::ClientMessageKind::ping: {
            XEvent reply{};
            reply.xclient = x11::ping_reply(event, root_);
            XSendEvent(display_, root_, False, SubstructureNotifyMask | SubstructureRedirectMask,
                       &reply);
            XFlush(display_);
            break;
        }
        case x11::ClientMessageKind::other:
            break;
    }
}

// The exposed area is repaired from the backing store without waiting for the layer, which is then
// told as well. Its rectangle is rounded outward: at scale 1.5, device 3..10 becomes logical 2..7.
void X11Backend::handle_expose(x11::Surface& s, XExposeEvent const& event) {
    RECT const device{event.x, event.y, event.x + event.width, event.y + event.height};
    put_device(s, device);
    // Once set it stays set here; an exposure counts only while the window is both mapped and
    // wanted on the display.
    s.exposed = s.exposed || (s.mapped && s.shown);
    Event exposed = event_of(Event::Type::expose, s);
    exposed.rect = logical_rect_outward(device, s.scale);
    fill_beyond_backing(s, device);
    push(std::move(exposed));
}

// Splits the area beyond the image into two rectangles that do not overlap. With an image of 100 x
// 80 and an exposed area from (90, 70) to (120, 100), the first covers x 100..120, y 70..100 and
// the second x 90..100, y 80..100.
void X11Backend::fill_beyond_backing(x11::Surface const& s, RECT const& rect) {
    int const width = s.image->width;
    int const height = s.image->height;
    XSetForeground(display_, s.gc, s.background);
    if (rect.right > width) {  // right of the backing store, its full height
        int const left = std::max<int>(rect.left, width);
        XFillRectangle(display_, s.window, s.gc, left, rect.top, unsigned(rect.right - left),
                       unsigned(rect.bottom - rect.top));
    }
    // The test on the left edge keeps the width positive: an area wholly to the right is already
    // filled above.
    if (rect.bottom > height && rect.left < width) {  // below it
        int const top = std::max<int>(rect.top, height);
        XFillRectangle(display_, s.window, s.gc, rect.left, top,
                       unsigned(std::min<int>(rect.right, width) - rect.left),
                       unsigned(rect.bottom - top));
    }
}

// A window manager tells where it put the window in a synthetic event, in root coordinates; the
// server's own events are relative to the parent, which may be a frame.
void X11Backend::handle_configure(x11::Surface& s, XEvent const& event) {
    if (event.type == ConfigureNotify && event.xconfigure.send_event) {
        // The event gives the outer corner of the border; the client area begins inside it.
        s.origin = {event.xconfigure.x + event.xconfigure.border_width,
                    event.xconfigure.y + event.xconfigure.border_width};
        return;
    }
    int x = 0;
    int y = 0;
    Window child = None;
    // Asks the server where the client area's corner lies on the root, which holds whatever frames
    // are in between. If it cannot tell, the last known origin stays.
    if (XTranslateCoordinates(display_, s.window, root_, 0, 0, &x, &y, &child)) {
        s.origin = {x, y};
    }
}

// Answers from the origin that handle_configure keeps, without a round trip to the server.
POINT X11Backend::screen_origin(SurfaceId id) const {
    x11::Surface const& s = surface(id, "screen_origin");
    return {logical_coordinate(s.origin.x, s.scale), logical_coordinate(s.origin.y, s.scale)};
}

// CurrentTime is no real timestamp and must not replace one. A time already noted is not written
// to the server again.
void X11Backend::note_user_time(x11::Surface const& s, Time time) {
    if (time == CurrentTime || time == user_time_) {
        return;
    }
    user_time_ = time;
    x11::set_user_time(display_, s.window, atoms_, time);
}

void X11Backend::handle_map(x11::Surface& s, bool mapped) {
    if (mapped) {
        s.mapped = true;
        set_iconic(s, false);
        // Focus asked for too early waits until now, because X refuses the input focus to a window
        // that is not viewable. The flag is cleared first, so it serves one mapping only.
        if (s.focus_on_map) {
            s.focus_on_map = false;
            focus(s);
        }
        return;
    }
    s.mapped = false;
    // Used up by this one unmap; left set, it would hide a later minimise by the window manager.
    if (s.unmap_requested) {
        s.unmap_requested = false;
        return;
    }
    // Unmapped by someone else: a window manager minimising it (or, with none, another client).
    set_iconic(s, x11::read_wm_state(display_, s.window, atoms_) != x11::WmState::normal);
}

// Either property can tell of a minimise, and both may change for the same one; set_iconic drops
// the repeat.
void X11Backend::handle_property(x11::Surface& s, XPropertyEvent const& event) {
    if (event.atom != atoms_.wm_state && event.atom != atoms_.net_wm_state) {
        return;
    }
    set_iconic(s, x11::read_wm_state(display_, s.window, atoms_) == x11::WmState::iconic ||
                      x11::has_hidden_state(display_, s.window, atoms_));
}

// The backend forgets a window of its own as it destroys it, so a surface that is still known
// was destroyed by another client (xdotool windowclose, a window manager's "destroy"). The
// program cannot go on without its window, and the layer cannot unwind it from here: one line,
// and the process ends at once.
void X11Backend::window_destroyed_elsewhere() {
    std::fprintf(stderr, "%s: its window was destroyed by another program; ending\n",
                 window_class_.instance.c_str());
    // _Exit runs no destructors or exit handlers and need not flush streams, so the line is
    // flushed by hand.
    std::fflush(stderr);
    std::_Exit(1);
}

void X11Backend::follow_caret_blink() {
    Milliseconds const blink = x11::caret_blink_time(settings_.settings());
    if (blink == caret_blink_time_) {
        return;
    }
    // Stored before the event is pushed, so whoever handles it reads the new time from
    // caret_blink_time(). The event names no surface, as the setting holds for all of them.
    caret_blink_time_ = blink;
    Event changed;
    changed.type = Event::Type::caret_blink_changed;
    push(std::move(changed));
}

// Both the unmap and the property paths end here, so one minimise seen twice gives a single event.
void X11Backend::set_iconic(x11::Surface& s, bool iconic) {
    if (iconic == s.iconic) {
        return;
    }
    s.iconic = iconic;
    push(event_of(iconic ? Event::Type::minimised : Event::Type::restored, s));
}

}  // namespace platform
