// The end-to-end harness's hands and eyes at the X server, for what xdotool does not do:
//   x11_probe pixel WINDOW X Y                      prints the pixel as RRGGBB
//   x11_probe wait-pixel WINDOW X Y RRGGBB MS        waits until the pixel has that colour
//   x11_probe count WINDOW X Y W H RRGGBB            prints how many pixels of that rectangle
//                                                    have that colour
//   x11_probe png WINDOW FILE                        writes the window's pixels as PNG
//   x11_probe watch WINDOW RRGGBB MS X Y W H...      reads the window over and over, printing a
//                                                    line of one digit for each rectangle (1: it
//                                                    holds a pixel of that colour) at the start
//                                                    and each time the line changes, until every
//                                                    rectangle holds one (or MS have passed, or
//                                                    the window is gone: then exits with 1)
//   x11_probe watch-settled WINDOW RRGGBB MS X Y W H...  the same, printing a line only once two
//                                                    reads in a row give it: a display that shows
//                                                    a change in pieces (Wine's) is not caught
//                                                    between them
//   x11_probe close WINDOW                           sends the close request (WM_DELETE_WINDOW)
//   x11_probe net-close WINDOW                       asks the window manager to close the window
//                                                    (_NET_CLOSE_WINDOW, as a task bar does)
//   x11_probe ping WINDOW MS                         sends _NET_WM_PING, waits for the answer
//   x11_probe pings WINDOW COUNT MS                  sends COUNT pings MS apart and prints how
//                                                    many were answered, the median and the
//                                                    slowest answer
//   x11_probe iconify|deiconify WINDOW               does what a window manager does for these
// and, for the display as a whole:
//   x11_probe watch-root                             prints "ready", then until killed one line
//                                                    for each activation request sent to the
//                                                    root window ("active WINDOW SOURCE TIME")
//                                                    and each startup notification message
//                                                    ("startup SENDER TEXT")
//   x11_probe startup-new NAME                       begins a launch as a launcher does (a "new"
//                                                    message) and prints its startup id, which
//                                                    carries the server's time
//   x11_probe settings-manager                       an XSETTINGS manager: each line read
//                                                    publishes Net/CursorBlinkTime = that number,
//                                                    or Net/CursorBlink = 0 for "off" (the first
//                                                    one takes the selection); ends at the end of
//                                                    its input
// It exits with 0 on success, 1 when what it waited for did not happen, 2 on bad usage.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/platform/backend/x11/server_peer.h"

namespace {

using x11_test::ServerPeer;
using namespace std::chrono_literals;

struct Arguments {
    int count;
    char** values;
    long number(int index) const { return std::strtol(values[index], nullptr, 0); }
};

int pixel(ServerPeer& peer, Window window, Arguments const& a) {
    std::printf("%06X\n", peer.pixel(window, int(a.number(3)), int(a.number(4))));
    return 0;
}

int wait_pixel(ServerPeer& peer, Window window, Arguments const& a) {
    auto const wanted = std::uint32_t(std::strtoul(a.values[5], nullptr, 16));
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(a.number(6));
    std::uint32_t seen = 0;
    do {
        seen = peer.pixel(window, int(a.number(3)), int(a.number(4)));
        if (seen == wanted) {
            return 0;
        }
        std::this_thread::sleep_for(2ms);
    } while (std::chrono::steady_clock::now() < deadline);
    std::fprintf(stderr, "x11_probe: pixel is %06X, not %06X\n", seen, wanted);
    return 1;
}

int count(ServerPeer& peer, Window window, Arguments const& a) {
    auto const wanted = std::uint32_t(std::strtoul(a.values[7], nullptr, 16));
    XImage* image = XGetImage(peer.display(), window, int(a.number(3)), int(a.number(4)),
                              unsigned(a.number(5)), unsigned(a.number(6)), AllPlanes, ZPixmap);
    if (!image) {
        return 1;
    }
    long matching = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            matching += (XGetPixel(image, x, y) & 0xFFFFFF) == wanted;
        }
    }
    XDestroyImage(image);
    std::printf("%ld\n", matching);
    return 0;
}

// For each rectangle, whether it holds a pixel of the colour: "1" or "0", in their order.
std::string colour_presence(XImage* image, std::vector<XRectangle> const& rectangles,
                            std::uint32_t wanted) {
    std::string presence;
    for (XRectangle const& r : rectangles) {
        bool found = false;
        for (int y = r.y; y < r.y + r.height && !found; ++y) {
            for (int x = r.x; x < r.x + r.width && !found; ++x) {
                found = (XGetPixel(image, x, y) & 0xFFFFFF) == wanted;
            }
        }
        presence += found ? '1' : '0';
    }
    return presence;
}

// A window that goes away makes XGetImage fail; the failure is the answer, not a fatal error.
int ignore_error(Display*, XErrorEvent*) {
    return 0;
}

// Reads until every rectangle holds the colour; with `settled`, a line counts once two reads in a
// row give it.
int watch_boxes(ServerPeer& peer, Window window, Arguments const& a, bool settled) {
    auto const wanted = std::uint32_t(std::strtoul(a.values[3], nullptr, 16));
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(a.number(4));
    std::vector<XRectangle> rectangles;
    for (int i = 5; i + 3 < a.count; i += 4) {
        rectangles.push_back({short(a.number(i)), short(a.number(i + 1)),
                              static_cast<unsigned short>(a.number(i + 2)),
                              static_cast<unsigned short>(a.number(i + 3))});
    }
    XSetErrorHandler(ignore_error);
    XWindowAttributes attributes{};
    XGetWindowAttributes(peer.display(), window, &attributes);
    std::string const all(rectangles.size(), '1');
    std::string last;
    std::string previous_read;
    while (std::chrono::steady_clock::now() < deadline) {
        XImage* image = XGetImage(peer.display(), window, 0, 0, unsigned(attributes.width),
                                  unsigned(attributes.height), AllPlanes, ZPixmap);
        if (!image) {
            return 1;
        }
        std::string const now = colour_presence(image, rectangles, wanted);
        XDestroyImage(image);
        bool const counts = !settled || now == previous_read;
        previous_read = now;
        if (counts && now != last) {
            std::printf("%s\n", now.c_str());
            std::fflush(stdout);
            last = now;
        }
        if (counts && now == all) {
            return 0;
        }
    }
    return 1;
}

int watch(ServerPeer& peer, Window window, Arguments const& a) {
    return watch_boxes(peer, window, a, false);
}

int watch_settled(ServerPeer& peer, Window window, Arguments const& a) {
    return watch_boxes(peer, window, a, true);
}

int png(ServerPeer& peer, Window window, Arguments const& a) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(peer.display(), window, &attributes);
    XImage* image = XGetImage(peer.display(), window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    cairo_surface_t* out =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, attributes.width, attributes.height);
    auto* const data = cairo_image_surface_get_data(out);
    int const stride = cairo_image_surface_get_stride(out);
    for (int y = 0; y < attributes.height; ++y) {
        auto* const row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < attributes.width; ++x) {
            row[x] = std::uint32_t(XGetPixel(image, x, y) & 0xFFFFFF);
        }
    }
    cairo_surface_mark_dirty(out);
    cairo_status_t const status = cairo_surface_write_to_png(out, a.values[3]);
    cairo_surface_destroy(out);
    XDestroyImage(image);
    return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}

int close_window(ServerPeer& peer, Window window, Arguments const&) {
    peer.send_protocol(window, "WM_DELETE_WINDOW");
    return 0;
}

int net_close(ServerPeer& peer, Window window, Arguments const&) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = peer.atom("_NET_CLOSE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2;  // from a pager or task bar
    XSendEvent(peer.display(), DefaultRootWindow(peer.display()), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(peer.display(), False);
    return 0;
}

// Sends one ping with that stamp and waits for its answer on the root window.
bool ping_answered(ServerPeer& peer, Window window, long stamp, std::chrono::milliseconds wait) {
    Window const root = DefaultRootWindow(peer.display());
    XSelectInput(peer.display(), root, SubstructureNotifyMask);
    peer.send_protocol(window, "_NET_WM_PING", stamp);
    Atom const ping_atom = peer.atom("_NET_WM_PING");
    return peer
        .wait_for(
            [&](XEvent const& e) {
                return e.type == ClientMessage && e.xclient.window == root &&
                       Atom(e.xclient.data.l[0]) == ping_atom && e.xclient.data.l[1] == stamp;
            },
            wait)
        .has_value();
}

int ping(ServerPeer& peer, Window window, Arguments const& a) {
    return ping_answered(peer, window, 0x5A5A, std::chrono::milliseconds(a.number(3))) ? 0 : 1;
}

int pings(ServerPeer& peer, Window window, Arguments const& a) {
    long const count = a.number(3);
    auto const interval = std::chrono::milliseconds(a.number(4));
    std::vector<double> answers;  // milliseconds
    for (long i = 0; i < count; ++i) {
        auto const sent = std::chrono::steady_clock::now();
        if (ping_answered(peer, window, 0x1000 + i, 1s)) {
            answers.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent)
                    .count());
        }
        std::this_thread::sleep_for(interval);
    }
    std::sort(answers.begin(), answers.end());
    double const median = answers.empty() ? 0 : answers[answers.size() / 2];
    double const slowest = answers.empty() ? 0 : answers.back();
    std::printf("%zu of %ld answered, median %.2f ms, slowest %.2f ms\n", answers.size(), count,
                median, slowest);
    return long(answers.size()) == count ? 0 : 1;
}

int iconify(ServerPeer& peer, Window window, Arguments const&) {
    peer.set_wm_state(window, IconicState);
    peer.unmap(window);
    return 0;
}

int deiconify(ServerPeer& peer, Window window, Arguments const&) {
    peer.set_wm_state(window, NormalState);
    peer.map(window);
    return 0;
}

// Root window commands: the arguments after the command's name.
struct DisplayArguments {
    int count;
    char** values;
};

int watch_root(ServerPeer& peer, DisplayArguments const&) {
    Display* const display = peer.display();
    Atom const active = peer.atom("_NET_ACTIVE_WINDOW");
    Atom const begin = peer.atom("_NET_STARTUP_INFO_BEGIN");
    Atom const more = peer.atom("_NET_STARTUP_INFO");
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask | PropertyChangeMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    std::map<Window, std::string> partial;  // startup messages by sender, until their NUL
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        XClientMessageEvent const& m = event.xclient;
        if (event.type != ClientMessage) {
            continue;
        }
        if (m.message_type == active && m.format == 32) {
            std::printf("active 0x%lx %ld %lu\n", m.window, m.data.l[0],
                        static_cast<unsigned long>(m.data.l[1]) & 0xFFFFFFFFuL);
        } else if ((m.message_type == begin || m.message_type == more) && m.format == 8) {
            std::string& text =
                m.message_type == begin ? (partial[m.window] = "") : partial[m.window];
            std::string_view const piece(m.data.b, sizeof m.data.b);
            std::size_t const end = piece.find('\0');
            text += piece.substr(0, end);
            if (end != std::string_view::npos) {
                std::printf("startup 0x%lx %s\n", m.window, text.c_str());
                partial.erase(m.window);
            }
        }
        std::fflush(stdout);
    }
}

// The server's time now: the stamp of a property change of our own.
Time server_time(ServerPeer& peer, Window window) {
    Atom const property = peer.atom("E2E_TIME");
    XSelectInput(peer.display(), window, PropertyChangeMask);
    XChangeProperty(peer.display(), window, property, XA_STRING, 8, PropModeAppend, nullptr, 0);
    std::optional<XEvent> const change = peer.wait_for(
        [&](XEvent const& e) { return e.type == PropertyNotify && e.xproperty.atom == property; },
        1s);
    return change ? change->xproperty.time : CurrentTime;
}

int startup_new(ServerPeer& peer, DisplayArguments const& a) {
    Display* const display = peer.display();
    Window const root = DefaultRootWindow(display);
    Window const sender = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    std::string const id =
        "e2e-" + std::to_string(getpid()) + "_TIME" + std::to_string(server_time(peer, sender));
    std::string const message = "new: ID=\"" + id + "\" NAME=\"" + a.values[2] +
                                "\" SCREEN=" + std::to_string(DefaultScreen(display));
    Atom type = peer.atom("_NET_STARTUP_INFO_BEGIN");
    for (std::size_t at = 0; at <= message.size(); at += 20) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = sender;
        event.xclient.message_type = type;
        event.xclient.format = 8;
        message.copy(event.xclient.data.b, 20, at);
        XSendEvent(display, root, False, PropertyChangeMask, &event);
        type = peer.atom("_NET_STARTUP_INFO");
    }
    XSync(display, False);
    std::printf("%s\n", id.c_str());
    return 0;
}

// An _XSETTINGS_SETTINGS property (little-endian) holding one integer setting: the blink's
// cycle, or the blink turned off for "off".
std::vector<unsigned char> blink_settings(std::uint32_t serial, std::string const& line) {
    bool const off = line == "off";
    std::string_view const name = off ? "Net/CursorBlink" : "Net/CursorBlinkTime";
    std::int32_t const number = off ? 0 : std::int32_t(std::strtol(line.c_str(), nullptr, 10));
    std::vector<unsigned char> bytes;
    auto const card = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
        }
    };
    card(0, 4);  // byte order (LSBFirst) and padding
    card(serial, 4);
    card(1, 4);  // one setting
    card(0, 2);  // an integer, padding
    card(std::uint32_t(name.size()), 2);
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.resize((bytes.size() + 3) & ~std::size_t(3));
    card(serial, 4);  // last changed
    card(std::uint32_t(number), 4);
    return bytes;
}

int settings_manager(ServerPeer& peer, DisplayArguments const&) {
    Display* const display = peer.display();
    Window const root = DefaultRootWindow(display);
    Window const window = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    Atom const property = peer.atom("_XSETTINGS_SETTINGS");
    Atom const selection =
        peer.atom(("_XSETTINGS_S" + std::to_string(DefaultScreen(display))).c_str());
    std::uint32_t serial = 0;
    for (std::string line; std::getline(std::cin, line);) {
        std::vector<unsigned char> const bytes = blink_settings(++serial, line);
        XChangeProperty(display, window, property, property, 8, PropModeReplace, bytes.data(),
                        int(bytes.size()));
        if (serial == 1) {
            Time const now = server_time(peer, window);
            XSetSelectionOwner(display, selection, window, now);
            XEvent announce{};
            announce.xclient.type = ClientMessage;
            announce.xclient.window = root;
            announce.xclient.message_type = peer.atom("MANAGER");
            announce.xclient.format = 32;
            announce.xclient.data.l[0] = long(now);
            announce.xclient.data.l[1] = long(selection);
            announce.xclient.data.l[2] = long(window);
            XSendEvent(display, root, False, StructureNotifyMask, &announce);
        }
        XSync(display, False);
        std::printf("published %s\n", line.c_str());
        std::fflush(stdout);
    }
    return 0;
}

struct DisplayCommand {
    std::string_view name;
    int arguments;
    int (*run)(ServerPeer&, DisplayArguments const&);
};

constexpr DisplayCommand kDisplayCommands[] = {
    {"watch-root", 0, watch_root},
    {"startup-new", 1, startup_new},
    {"settings-manager", 0, settings_manager},
};

struct Command {
    std::string_view name;
    int arguments;  // after the window
    int (*run)(ServerPeer&, Window, Arguments const&);
    bool rectangles = false;  // then one or more rectangles, X Y W H each
};

constexpr Command kCommands[] = {
    {"pixel", 2, pixel},        {"wait-pixel", 4, wait_pixel},
    {"count", 5, count},        {"png", 1, png},
    {"close", 0, close_window}, {"net-close", 0, net_close},
    {"ping", 1, ping},          {"pings", 2, pings},
    {"iconify", 0, iconify},    {"deiconify", 0, deiconify},
    {"watch", 2, watch, true},  {"watch-settled", 2, watch_settled, true},
};

bool takes(Command const& command, int argc) {
    int const rest = argc - 3 - command.arguments;
    return command.rectangles ? rest > 0 && rest % 4 == 0 : rest == 0;
}

}  // namespace

int main(int argc, char** argv) {
    char const* const display = std::getenv("DISPLAY");
    for (DisplayCommand const& command : kDisplayCommands) {
        if (argc >= 2 && command.name == argv[1] && argc == 2 + command.arguments) {
            ServerPeer peer(display ? display : "");
            return command.run(peer, {argc, argv});
        }
    }
    if (argc >= 3) {
        for (Command const& command : kCommands) {
            if (command.name == argv[1] && takes(command, argc)) {
                ServerPeer peer(display ? display : "");
                Window const window = Window(std::strtoul(argv[2], nullptr, 0));
                return command.run(peer, window, {argc, argv});
            }
        }
    }
    std::fprintf(stderr,
                 "usage: x11_probe "
                 "pixel|wait-pixel|count|png|watch|watch-settled|close|net-close|ping|pings|"
                 "iconify|deiconify WINDOW [ARGUMENTS]\n"
                 "       x11_probe watch-root|startup-new NAME|settings-manager\n");
    return 2;
}
