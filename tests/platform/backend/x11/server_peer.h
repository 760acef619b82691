// A second client of the test's X server: it looks at what the backend left on the server
// (pixels, properties), sends what a window manager or the user's session would send, and can act
// as the window manager itself (there is none under Xvfb).
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace x11_test {

class ServerPeer {
public:
    explicit ServerPeer(std::string const& display_name);
    ~ServerPeer();
    ServerPeer(ServerPeer const&) = delete;
    ServerPeer& operator=(ServerPeer const&) = delete;

    Display* display() const { return display_; }
    Atom atom(char const* name) const;

    // 0xRRGGBB of a window's pixel as the server holds it.
    std::uint32_t pixel(Window window, int x, int y) const;

    std::vector<unsigned long> items(Window window, char const* property, Atom type) const;
    std::vector<Atom> atoms(Window window, char const* property) const;
    std::string text(Window window, char const* property, char const* type) const;
    std::optional<XSizeHints> size_hints(Window window) const;
    Window transient_for(Window window) const;

    // A WM_PROTOCOLS client message (WM_DELETE_WINDOW, _NET_WM_PING), as a window manager sends.
    void send_protocol(Window window, char const* protocol, long timestamp = CurrentTime);
    // Puts these keysyms on keys that have none, one each (a keyboard layout that has them).
    void map_spare_keys(std::initializer_list<KeySym> keysyms);
    // Makes the server expose the whole window (as when it is uncovered).
    void expose(Window window);

    // Takes the window manager's place: map requests and root client messages come here.
    void become_window_manager();
    void set_wm_state(Window window, long state);
    void set_net_wm_state(Window window, std::vector<Atom> const& states);
    void map(Window window);
    void unmap(Window window);
    // The next event of this connection that satisfies `wanted`, waiting at most `timeout`.
    std::optional<XEvent> wait_for(std::function<bool(XEvent const&)> const& wanted,
                                   std::chrono::milliseconds timeout);

private:
    Display* display_;
};

}  // namespace x11_test
