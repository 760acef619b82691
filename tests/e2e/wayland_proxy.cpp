// Stands between a Wayland client and the compositor and does what a compositor may do at any
// moment, on a signal: SIGUSR1 sends the client the xdg shell's liveness ping (and prints "pong MS"
// once the client answers, the answer kept from the compositor), SIGUSR2 sends it a fatal protocol
// error of the xdg shell, with a hostile text. It can also hide one of the compositor's globals, as
// a compositor that lacks it would, and hold back each xdg surface's first configure, as a slow
// compositor would send it. Everything else passes through unchanged, file descriptors included.
//   wayland_proxy NAME [HIDDEN] [--configure-delay=MS]
//       listens on $XDG_RUNTIME_DIR/NAME, forwards to $WAYLAND_DISPLAY, never announces the
//       global interface HIDDEN, passes on each xdg surface's first configure MS milliseconds
//       after it came (and the configures that come meanwhile after it); prints "ready" once it
//       listens; runs until it is ended by its pid
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kDisplayId = 1;
constexpr std::uint32_t kGetRegistry = 1;    // wl_display requests
constexpr std::uint32_t kBind = 0;           // wl_registry requests
constexpr std::uint32_t kGlobal = 0;         // wl_registry events
constexpr std::uint32_t kGetXdgSurface = 2;  // xdg_wm_base requests
constexpr std::uint32_t kPong = 3;
constexpr std::uint32_t kDestroy = 0;              // xdg_surface requests
constexpr std::uint32_t kConfigure = 0;            // xdg_surface events
constexpr std::uint32_t kPing = 0;                 // xdg_wm_base events
constexpr std::uint32_t kError = 0;                // wl_display events
constexpr std::uint32_t kInvalidSurfaceState = 4;  // an xdg_wm_base error
// main adds one before each use, so the first ping carries 0xF0000001. A serial of 0 has to stay
// unused, as ping_serial takes it for no ping outstanding.
constexpr std::uint32_t kFirstSerial = 0xF0000000;
// The most descriptors handled in one call; it sizes the control buffers of both read and send.
constexpr std::size_t kMaxFds = 28;

sockaddr_un address_of(std::string const& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    return address;
}

// Copies instead of casting, so the offset need not be aligned. The value is in host byte order,
// as the Wayland wire is; the caller makes sure that four bytes are there.
std::uint32_t word(std::vector<std::uint8_t> const& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

void put_word(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    std::size_t const at = bytes.size();
    bytes.resize(at + 4);
    std::memcpy(bytes.data() + at, &value, 4);
}

std::vector<std::uint8_t> message(std::uint32_t object, std::uint32_t opcode,
                                  std::vector<std::uint8_t> const& arguments) {
    std::vector<std::uint8_t> m;
    put_word(m, object);
    // The second header word holds the size in its high half and the opcode in its low half. The
    // size counts the 8 header bytes: a ping with one 4-byte argument gives 12 << 16. The
    // arguments must already be padded to whole words.
    put_word(m, std::uint32_t((8 + arguments.size()) << 16) | opcode);
    m.insert(m.end(), arguments.begin(), arguments.end());
    return m;
}

// One direction of one connection: bytes and descriptors read, not yet passed on.
struct Stream {
    // Each socket serves both directions: the `from` of one stream is the `to` of the other.
    int from;
    int to;
    std::vector<std::uint8_t> bytes;
    // Owned by the stream from their receipt until send has passed them on and closed them.
    std::vector<int> fds;

    // Takes what one recvmsg gives and queues it, which may end in the middle of a message. False
    // means that the peer has closed or the read failed.
    bool read() {
        std::uint8_t buffer[4096];
        char control[CMSG_SPACE(sizeof(int) * kMaxFds)];
        iovec io{buffer, sizeof buffer};
        msghdr header{};
        header.msg_iov = &io;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        ssize_t const n = recvmsg(from, &header, MSG_CMSG_CLOEXEC);
        if (n <= 0) {
            return false;
        }
        for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
                // The payload length divided by the size of a descriptor: 8 bytes after the
                // control header are two descriptors.
                std::size_t const count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
                auto const* data = reinterpret_cast<int const*>(CMSG_DATA(c));
                fds.insert(fds.end(), data, data + count);
            }
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
        return true;
    }

    // The length of the complete message at the front, or 0.
    std::size_t complete() const {
        if (bytes.size() < 8) {
            return 0;
        }
        std::size_t const size = word(bytes, 4) >> 16;
        // With a 12-byte message of which 10 bytes have come, this gives 0 until the other two
        // arrive. A stated size below the header's own 8 also gives 0, which ends the callers'
        // loops.
        return size >= 8 && bytes.size() >= size ? size : 0;
    }

    void send(std::vector<std::uint8_t> const& out) {
        std::size_t sent = 0;
        while (sent < out.size() || !fds.empty()) {
            iovec io{const_cast<std::uint8_t*>(out.data() + sent), out.size() - sent};
            msghdr header{};
            header.msg_iov = &io;
            header.msg_iovlen = 1;
            char control[CMSG_SPACE(sizeof(int) * kMaxFds)];
            std::size_t const count = std::min(fds.size(), kMaxFds);
            if (count > 0) {
                header.msg_control = control;
                // The buffer length includes the padding after the descriptors, while cmsg_len
                // below leaves it out, because the receiver computes the count from cmsg_len. For
                // one descriptor on 64-bit Linux these are 24 and 20 bytes.
                header.msg_controllen = CMSG_SPACE(sizeof(int) * count);
                cmsghdr* c = CMSG_FIRSTHDR(&header);
                c->cmsg_level = SOL_SOCKET;
                c->cmsg_type = SCM_RIGHTS;
                c->cmsg_len = CMSG_LEN(sizeof(int) * count);
                std::memcpy(CMSG_DATA(c), fds.data(), sizeof(int) * count);
            }
            // Without MSG_NOSIGNAL a peer that has gone would end the whole proxy, and every other
            // connection with it, by SIGPIPE.
            ssize_t const n = sendmsg(to, &header, MSG_NOSIGNAL);
            if (n < 0) {
                return;
            }
            // The receiver gets duplicates, so the proxy's own copies are closed here or they
            // would pile up.
            for (std::size_t i = 0; i < count; ++i) {
                close(fds[i]);
            }
            fds.erase(fds.begin(), fds.begin() + long(count));
            // A stream socket may take only part of the bytes; the next turn goes on from there.
            sent += std::size_t(n);
            if (out.empty()) {
                break;
            }
        }
    }
};

// The interface name of a request or event whose arguments begin with a number and a string
// (wl_registry's bind and global).
std::string_view interface_of(std::vector<std::uint8_t> const& bytes) {
    // After the 8 header bytes come the number at 8, the string's length at 12 and its text at 16.
    // The length counts the closing NUL: "wl_shm" has 7, so the view is 6 long. The view points
    // into bytes and dies when they are erased.
    std::uint32_t const length = word(bytes, 12);
    return {reinterpret_cast<char const*>(bytes.data() + 16), length > 0 ? length - 1 : 0};
}

// An event held back until it is due.
struct Held {
    Clock::time_point due;
    std::uint32_t object;
    std::vector<std::uint8_t> bytes;
};

struct Connection {
    Stream up;    // client to compositor
    Stream down;  // compositor to client
    std::string_view hidden;
    Clock::duration configure_delay{};
    std::vector<std::uint32_t> registries;
    std::uint32_t wm_base = 0;
    std::vector<std::uint32_t> xdg_surfaces;     // the live ones
    std::vector<std::uint32_t> first_configure;  // those whose first configure has come
    std::vector<Held> held;
    std::uint32_t ping_serial = 0;
    Clock::time_point ping_sent;
    bool open = true;

    // Requests: noted for the objects the proxy needs, passed on except the answer to its ping.
    void forward_up() {
        std::vector<std::uint8_t> out;
        while (std::size_t const size = up.complete()) {
            std::uint32_t const object = word(up.bytes, 0);
            std::uint32_t const opcode = word(up.bytes, 4) & 0xFFFF;
            bool keep = true;
            if (object == kDisplayId && opcode == kGetRegistry) {
                registries.push_back(word(up.bytes, 8));
            } else if (is_registry(object) && opcode == kBind) {
                std::size_t const after = 16 + ((word(up.bytes, 12) + 3) & ~3u);
                if (interface_of(up.bytes) == "xdg_wm_base") {
                    wm_base = word(up.bytes, after + 4);
                }
            } else if (object == wm_base && opcode == kGetXdgSurface) {
                xdg_surfaces.push_back(word(up.bytes, 8));
            } else if (opcode == kDestroy && is_xdg_surface(object)) {
                // Its held events would reach the next object of its id.
                std::erase(xdg_surfaces, object);
                std::erase(first_configure, object);
                std::erase_if(held, [object](Held const& h) { return h.object == object; });
            } else if (object == wm_base && opcode == kPong && ping_serial != 0 &&
                       word(up.bytes, 8) == ping_serial) {
                auto const ms =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - ping_sent);
                std::printf("pong %lld\n", static_cast<long long>(ms.count()));
                std::fflush(stdout);
                ping_serial = 0;
                keep = false;
            }
            if (keep) {
                out.insert(out.end(), up.bytes.begin(), up.bytes.begin() + long(size));
            }
            up.bytes.erase(up.bytes.begin(), up.bytes.begin() + long(size));
        }
        up.send(out);
    }

    bool is_registry(std::uint32_t object) const {
        return std::find(registries.begin(), registries.end(), object) != registries.end();
    }

    bool is_xdg_surface(std::uint32_t object) const {
        return std::find(xdg_surfaces.begin(), xdg_surfaces.end(), object) != xdg_surfaces.end();
    }

    // An xdg surface's first configure, or one that comes while an earlier one is held, is held
    // for the delay.
    bool hold(std::vector<std::uint8_t> const& event) {
        std::uint32_t const object = word(event, 0);
        if (configure_delay == Clock::duration::zero() || (word(event, 4) & 0xFFFF) != kConfigure ||
            !is_xdg_surface(object)) {
            return false;
        }
        bool const waiting = std::any_of(held.begin(), held.end(),
                                         [object](Held const& h) { return h.object == object; });
        if (!waiting) {
            if (std::find(first_configure.begin(), first_configure.end(), object) !=
                first_configure.end()) {
                return false;
            }
            first_configure.push_back(object);
        }
        held.push_back({Clock::now() + configure_delay, object, event});
        return true;
    }

    // The held events that are due, in the order they came.
    void release_due() {
        std::vector<std::uint8_t> due;
        auto const now = Clock::now();
        std::erase_if(held, [&](Held const& h) {
            if (h.due > now) {
                return false;
            }
            due.insert(due.end(), h.bytes.begin(), h.bytes.end());
            return true;
        });
        if (!due.empty()) {
            forward_down(due);
        }
    }

    // Events pass whole, so that one of the proxy's own can go between any two of them.
    void forward_down(std::vector<std::uint8_t> const& extra = {}) {
        std::vector<std::uint8_t> out;
        while (std::size_t const size = down.complete()) {
            bool const hide = is_registry(word(down.bytes, 0)) &&
                              (word(down.bytes, 4) & 0xFFFF) == kGlobal && !hidden.empty() &&
                              interface_of(down.bytes) == hidden;
            std::vector<std::uint8_t> const event(down.bytes.begin(),
                                                  down.bytes.begin() + long(size));
            if (!hide && !hold(event)) {
                out.insert(out.end(), event.begin(), event.end());
            }
            down.bytes.erase(down.bytes.begin(), down.bytes.begin() + long(size));
        }
        out.insert(out.end(), extra.begin(), extra.end());
        down.send(out);
    }

    void ping(std::uint32_t serial) {
        if (wm_base == 0) {
            return;
        }
        std::vector<std::uint8_t> arguments;
        put_word(arguments, serial);
        ping_serial = serial;
        ping_sent = Clock::now();
        forward_down(message(wm_base, kPing, arguments));
    }

    // As a compositor reports a client's misuse of the xdg shell, in a text that would drive a
    // terminal: an escape sequence, a newline, a bell, a C1 control and bytes that are no UTF-8.
    void protocol_error() {
        if (wm_base == 0) {
            return;
        }
        std::string_view const text =
            "error \x1b[31msent\nby\a the \xc2\x9b"
            "2Jtest\xff";
        std::vector<std::uint8_t> arguments;
        put_word(arguments, wm_base);
        put_word(arguments, kInvalidSurfaceState);
        put_word(arguments, std::uint32_t(text.size() + 1));
        arguments.insert(arguments.end(), text.begin(), text.end());
        arguments.resize((arguments.size() + 1 + 3) & ~std::size_t(3), 0);
        forward_down(message(kDisplayId, kError, arguments));
    }
};

int connect_to(std::string const& path) {
    int const fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un const address = address_of(path);
    if (connect(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int main(int argc, char** argv) {
    char const* const runtime = std::getenv("XDG_RUNTIME_DIR");
    char const* const upstream = std::getenv("WAYLAND_DISPLAY");
    std::string_view hidden;
    Clock::duration configure_delay{};
    constexpr std::string_view kDelayOption = "--configure-delay=";
    for (int i = 2; i < argc; ++i) {
        std::string_view const argument = argv[i];
        if (argument.starts_with(kDelayOption)) {
            configure_delay =
                std::chrono::milliseconds(std::atoi(argument.substr(kDelayOption.size()).data()));
        } else {
            hidden = argument;
        }
    }
    if (argc < 2 || argc > 4 || runtime == nullptr || upstream == nullptr) {
        std::fprintf(stderr,
                     "usage: wayland_proxy NAME [HIDDEN] [--configure-delay=MS] (with "
                     "XDG_RUNTIME_DIR, WAYLAND_DISPLAY)\n");
        return 2;
    }
    std::string const path = std::string(runtime) + "/" + argv[1];
    std::string const server_path = std::string(runtime) + "/" + upstream;
    int const listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un const address = address_of(path);
    unlink(path.c_str());
    if (bind(listener, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0 ||
        listen(listener, 4) != 0) {
        std::perror("wayland_proxy");
        return 1;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGUSR2);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    int const signal_fd = signalfd(-1, &signals, SFD_CLOEXEC);
    std::printf("ready\n");
    std::fflush(stdout);

    std::vector<std::unique_ptr<Connection>> connections;
    std::uint32_t serial = kFirstSerial;
    for (;;) {
        std::vector<pollfd> fds{{listener, POLLIN, 0}, {signal_fd, POLLIN, 0}};
        for (auto const& c : connections) {
            fds.push_back({c->up.from, POLLIN, 0});
            fds.push_back({c->down.from, POLLIN, 0});
        }
        int timeout = -1;
        for (auto const& c : connections) {
            for (Held const& h : c->held) {
                auto const left =
                    std::chrono::ceil<std::chrono::milliseconds>(h.due - Clock::now());
                timeout = std::max(
                    0, timeout < 0 ? int(left.count()) : std::min(timeout, int(left.count())));
            }
        }
        poll(fds.data(), fds.size(), timeout);
        std::size_t const polled = connections.size();  // a connection accepted now waits
        if ((fds[0].revents & POLLIN) != 0) {
            int const client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            int const server = connect_to(server_path);
            if (client >= 0 && server >= 0) {
                auto c = std::make_unique<Connection>();
                c->up = {client, server, {}, {}};
                c->down = {server, client, {}, {}};
                c->hidden = hidden;
                c->configure_delay = configure_delay;
                connections.push_back(std::move(c));
            }
        }
        if ((fds[1].revents & POLLIN) != 0) {
            signalfd_siginfo info{};
            if (read(signal_fd, &info, sizeof info) == sizeof info) {
                for (auto const& c : connections) {
                    info.ssi_signo == SIGUSR1 ? c->ping(++serial) : c->protocol_error();
                }
            }
        }
        for (std::size_t i = 0; i < polled; ++i) {
            Connection& c = *connections[i];
            short const up = fds[2 + 2 * i].revents;
            short const down = fds[3 + 2 * i].revents;
            if ((up & (POLLIN | POLLHUP | POLLERR)) != 0) {
                c.open = c.up.read() && c.open;
                c.forward_up();
            }
            if ((down & (POLLIN | POLLHUP | POLLERR)) != 0) {
                c.open = c.down.read() && c.open;
                c.forward_down();
            }
            c.release_due();
        }
        std::erase_if(connections, [](auto const& c) {
            if (!c->open) {
                close(c->up.from);
                close(c->down.from);
            }
            return !c->open;
        });
    }
}
