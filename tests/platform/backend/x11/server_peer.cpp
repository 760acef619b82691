/*
 * Gives the tests a separate connection to the X server, to read back what another client left
 * there and to act on its windows from outside. Readers return an empty result for an absent
 * property, while failures to connect, to read a pixel or to find a spare key throw. Methods that
 * change the server end with XSync, so the server has processed the request on return; the other
 * client may still have to read the resulting events. Events for this connection stay queued until
 * `wait_for` takes them.
 */
#include "tests/platform/backend/x11/server_peer.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <stdexcept>

namespace x11_test {

ServerPeer::ServerPeer(std::string const& display_name)
    : display_(XOpenDisplay(display_name.c_str())) {
    if (!display_) {
        // The destructor does not run when the constructor throws, and there is no connection to
        // close.
        throw std::runtime_error("cannot connect to " + display_name);
    }
}

ServerPeer::~ServerPeer() {
    XCloseDisplay(display_);
}

Atom ServerPeer::atom(char const* name) const {
    // False creates a name that is not known yet, so the result can be compared with atoms that
    // the backend interns later.
    return XInternAtom(display_, name, False);
}

std::uint32_t ServerPeer::pixel(Window window, int x, int y) const {
    // The window must be viewable and the pixel inside it; otherwise the server answers with an
    // error, which goes to Xlib's error handler.
    XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        throw std::runtime_error("cannot read the window's pixels");
    }
    // The mask drops the bits above the 24 colour bits, which may hold padding or alpha.
    auto const value = std::uint32_t(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return value;
}

std::vector<unsigned long> ServerPeer::items(Window window, char const* property, Atom type) const {
    Atom actual_type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so up to 4 MiB are read. A property of another type yields
    // no items, and a missing one has format 0; both give an empty result.
    XGetWindowProperty(display_, window, atom(property), 0, 1 << 20, False, type, &actual_type,
                       &format, &count, &remaining, &data);
    std::vector<unsigned long> result;
    if (data && format == 32) {
        auto const* values = reinterpret_cast<unsigned long const*>(data);
        // Xlib hands format-32 items as longs, sign-extended from the 32 bits on the wire.
        for (unsigned long i = 0; i < count; ++i) {
            // With 64-bit longs, 0x80000000 arrives as 0xFFFFFFFF80000000, and the mask restores
            // it.
            result.push_back(values[i] & 0xFFFFFFFFuL);
        }
    }
    XFree(data);
    return result;
}

std::vector<Atom> ServerPeer::atoms(Window window, char const* property) const {
    std::vector<unsigned long> const values = items(window, property, XA_ATOM);
    return {values.begin(), values.end()};
}

std::string ServerPeer::text(Window window, char const* property, char const* type) const {
    Atom actual_type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display_, window, atom(property), 0, 1 << 16, False, atom(type),
                       &actual_type, &format, &count, &remaining, &data);
    std::string result;
    if (data && format == 8) {
        // For format 8 the count is in bytes, so the text keeps any NUL it contains.
        result.assign(reinterpret_cast<char const*>(data), count);
    }
    XFree(data);
    return result;
}

std::optional<XSizeHints> ServerPeer::size_hints(Window window) const {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(display_, window, &hints, &supplied)) {
        return std::nullopt;
    }
    // The `flags` member tells which of the hints are set.
    return hints;
}

Window ServerPeer::transient_for(Window window) const {
    Window owner = None;
    XGetTransientForHint(display_, window, &owner);
    return owner;
}

void ServerPeer::send_protocol(Window window, char const* protocol, long timestamp) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(atom(protocol));
    event.xclient.data.l[1] = timestamp;
    event.xclient.data.l[2] = long(window);
    // With an empty event mask the server sends the event to the client that created the window,
    // whatever that client has selected.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

void ServerPeer::map_spare_keys(std::initializer_list<KeySym> keysyms) {
    int min_keycode = 0;
    int max_keycode = 0;
    XDisplayKeycodes(display_, &min_keycode, &max_keycode);
    int per_keycode = 0;
    KeySym* map = XGetKeyboardMapping(display_, KeyCode(min_keycode), max_keycode - min_keycode + 1,
                                      &per_keycode);
    auto const* next = keysyms.begin();
    for (int keycode = min_keycode; keycode <= max_keycode && next != keysyms.end(); ++keycode) {
        // The mapping is one flat array with `per_keycode` entries for each key: with 7 entries
        // and a lowest keycode of 8, keycode 10 starts at 14.
        KeySym const* symbols = map + std::ptrdiff_t(keycode - min_keycode) * per_keycode;
        // Tested against the mapping read before the loop; each keycode is visited once, so no key
        // is given two keysyms.
        if (std::all_of(symbols, symbols + per_keycode, [](KeySym s) { return s == NoSymbol; })) {
            KeySym symbol = *next++;
            XChangeKeyboardMapping(display_, keycode, 1, &symbol, 1);
        }
    }
    XFree(map);
    XSync(display_, False);
    if (next != keysyms.end()) {
        throw std::runtime_error("no spare key left on the test keyboard");
    }
}

void ServerPeer::expose(Window window) {
    // Zero width and height reach to the window's far edges, and True asks for expose events. The
    // area is also cleared to the background, so the old pixels are gone until the owner redraws.
    XClearArea(display_, window, 0, 0, 0, 0, True);
    XSync(display_, False);
}

void ServerPeer::become_window_manager() {
    // Only one client at a time may select substructure redirection on a window. The call replaces
    // this connection's earlier event mask on the root.
    XSelectInput(display_, DefaultRootWindow(display_),
                 SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display_, False);
}

void ServerPeer::set_wm_state(Window window, long state) {
    // Xlib takes format-32 data as longs, even where a long has 64 bits. The second item is the
    // icon window, here none.
    long const data[2] = {state, None};
    Atom const wm_state = atom("WM_STATE");
    XChangeProperty(display_, window, wm_state, wm_state, 32, PropModeReplace,
                    reinterpret_cast<unsigned char const*>(data), 2);
    XSync(display_, False);
}

void ServerPeer::set_net_wm_state(Window window, std::vector<Atom> const& states) {
    // An empty list leaves the property in place with no items instead of deleting it.
    XChangeProperty(display_, window, atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char const*>(states.data()), int(states.size()));
    XSync(display_, False);
}

void ServerPeer::map(Window window) {
    XMapWindow(display_, window);
    XSync(display_, False);
}

void ServerPeer::unmap(Window window) {
    XUnmapWindow(display_, window);
    XSync(display_, False);
}

std::optional<XEvent> ServerPeer::wait_for(std::function<bool(XEvent const&)> const& wanted,
                                           std::chrono::milliseconds timeout) {
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Events that do not match are dropped, so waits must follow the order in which the events
        // arrive. The queue is emptied before the deadline is checked, so a timeout of 0 still
        // finds what has already arrived.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (wanted(event)) {
                return event;
            }
        }
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        // Reached only with Xlib's queue empty, since events already read would not wake the poll.
        // The extra millisecond makes up for the rounding down of `left`; the result is ignored
        // because the loop checks both queue and clock again.
        poll(&fd, 1, int(left.count()) + 1);
    }
}

}  // namespace x11_test
