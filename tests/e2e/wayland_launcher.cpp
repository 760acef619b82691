// A launcher as a Wayland desktop has one: a window of its own that holds the keyboard, and an
// activation token made for the program it starts, as a launcher makes one from the click or key
// that started it (its seat, the serial of its keyboard focus, its surface). Prints the token
// once the compositor has given it, then holds the window until it is ended (by its pid).
//   wayland_launcher TITLE APP_ID
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "xdg-activation-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// main sets this size as both the minimum and the maximum, and white_buffer fills exactly it: 200
// * 4 = 800 bytes a row, 80000 bytes for 100 rows.
constexpr int kWidth = 200;
constexpr int kHeight = 100;

// What the listeners learn while main dispatches: global fills the five pointers,
// surface_configure sets configured, enter sets focus_serial and token_done sets token. main waits
// for them in that order, as each step needs the one before. The listeners hold a plain pointer to
// it, so it has to outlive all dispatching.
struct Launcher {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    xdg_wm_base* wm_base = nullptr;
    xdg_activation_v1* activation = nullptr;
    wl_surface* surface = nullptr;
    bool configured = false;
    std::uint32_t focus_serial = 0;  // of the keyboard's entry into the window; 0 until then
    std::string token;
};

void global(void* data, wl_registry* registry, std::uint32_t name, char const* interface,
            std::uint32_t) {
    auto& l = *static_cast<Launcher*>(data);
    auto bind = [&](auto*& target, wl_interface const& wanted, std::uint32_t version) {
        // The first global of a kind wins: a second seat, say, finds target already set and is
        // passed over.
        if (std::strcmp(interface, wanted.name) == 0 && target == nullptr) {
            target = static_cast<std::remove_reference_t<decltype(target)>>(
                wl_registry_bind(registry, name, &wanted, version));
        }
    };
    bind(l.compositor, wl_compositor_interface, 4);
    bind(l.shm, wl_shm_interface, 1);
    bind(l.seat, wl_seat_interface, 1);
    bind(l.wm_base, xdg_wm_base_interface, 1);
    bind(l.activation, xdg_activation_v1_interface, 1);
}

void global_remove(void*, wl_registry*, std::uint32_t) {}

wl_registry_listener const kRegistryListener{global, global_remove};

// The answer must carry the ping's own serial; a compositor may take a client that stays silent
// for a hung one.
void ping(void*, xdg_wm_base* wm_base, std::uint32_t serial) {
    xdg_wm_base_pong(wm_base, serial);
}

xdg_wm_base_listener const kWmBaseListener{ping};

// The xdg shell forbids a buffer on the surface before the first configure is acknowledged, so
// main attaches its buffer only once configured is true.
void surface_configure(void* data, xdg_surface* shell_surface, std::uint32_t serial) {
    xdg_surface_ack_configure(shell_surface, serial);
    static_cast<Launcher*>(data)->configured = true;
}

xdg_surface_listener const kSurfaceListener{surface_configure};

void toplevel_configure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}
void toplevel_close(void*, xdg_toplevel*) {}

xdg_toplevel_listener const kToplevelListener{toplevel_configure, toplevel_close, nullptr, nullptr};

// The received descriptor belongs to this process. Only the focus matters here, not the keys, so
// it is closed unread rather than leaked.
void keymap(void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) {
    close(fd);
}

void enter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface, wl_array*) {
    auto& l = *static_cast<Launcher*>(data);
    if (surface == l.surface) {
        l.focus_serial = serial;
    }
}

// Losing the focus leaves focus_serial as it was; a later entry overwrites it.
void leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void modifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
               std::uint32_t) {}

// The last slot, repeat_info, may be null because the seat is bound at version 1, which never
// sends that event.
wl_keyboard_listener const kKeyboardListener{keymap, enter, leave, key, modifiers, nullptr};

void token_done(void* data, xdg_activation_token_v1*, char const* token) {
    // The text is copied, since libwayland's string lasts only for the callback.
    static_cast<Launcher*>(data)->token = token;
}

xdg_activation_token_v1_listener const kTokenListener{token_done};

// A white buffer that fills the window.
wl_buffer* white_buffer(wl_shm* shm) {
    int const stride = kWidth * 4;
    int const size = stride * kHeight;
    int const fd = memfd_create("wayland_launcher", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0) {
        return nullptr;
    }
    void* const pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    // Bytes of 0xff make each pixel white; the X byte of XRGB8888 is ignored.
    std::memset(pixels, 0xff, size);
    // The mapping is shared, so the pixels stay in the memory file after it is unmapped.
    munmap(pixels, size);
    wl_shm_pool* const pool = wl_shm_create_pool(shm, fd, size);
    wl_buffer* const buffer =
        wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive in the compositor, and libwayland duplicated the
    // descriptor when it queued the request, so both can go now.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

// Dispatches until `done` holds; false when the connection failed first.
template <class Done>
bool dispatch_until(wl_display* display, Done done) {
    // The condition is tested before each dispatch, so an event that has already arrived does not
    // cause a wait for another.
    while (!done()) {
        if (wl_display_dispatch(display) < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wayland_launcher TITLE APP_ID\n");
        return 2;
    }
    wl_display* const display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wayland_launcher: no compositor\n");
        return 1;
    }
    Launcher l;
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistryListener, &l);
    // The round trip ends after the compositor has handled the registry request, so every global
    // it had then has been through global.
    wl_display_roundtrip(display);
    if (l.compositor == nullptr || l.shm == nullptr || l.seat == nullptr || l.wm_base == nullptr ||
        l.activation == nullptr) {
        std::fprintf(stderr, "wayland_launcher: the compositor lacks a global it needs\n");
        return 1;
    }
    xdg_wm_base_add_listener(l.wm_base, &kWmBaseListener, nullptr);
    wl_keyboard_add_listener(wl_seat_get_keyboard(l.seat), &kKeyboardListener, &l);
    l.surface = wl_compositor_create_surface(l.compositor);
    xdg_surface* const shell_surface = xdg_wm_base_get_xdg_surface(l.wm_base, l.surface);
    xdg_surface_add_listener(shell_surface, &kSurfaceListener, &l);
    xdg_toplevel* const toplevel = xdg_surface_get_toplevel(shell_surface);
    xdg_toplevel_add_listener(toplevel, &kToplevelListener, nullptr);
    xdg_toplevel_set_title(toplevel, argv[1]);
    xdg_toplevel_set_min_size(toplevel, kWidth, kHeight);
    xdg_toplevel_set_max_size(toplevel, kWidth, kHeight);
    // This first commit has no buffer on purpose: it asks the compositor for the configure event
    // awaited below.
    wl_surface_commit(l.surface);
    wl_buffer* const buffer = white_buffer(l.shm);
    if (buffer == nullptr || !dispatch_until(display, [&] { return l.configured; })) {
        std::fprintf(stderr, "wayland_launcher: the window could not be shown\n");
        return 1;
    }
    // Attaching the buffer and committing maps the window, and only a mapped window can be given
    // the keyboard.
    wl_surface_attach(l.surface, buffer, 0, 0);
    wl_surface_commit(l.surface);
    if (!dispatch_until(display, [&] { return l.focus_serial != 0; })) {
        std::fprintf(stderr, "wayland_launcher: the window never had the keyboard\n");
        return 1;
    }
    // Serial, seat, surface and application id have to be set before the commit, which asks for
    // the token; the compositor can weigh them when it judges the later activation.
    xdg_activation_token_v1* const token = xdg_activation_v1_get_activation_token(l.activation);
    xdg_activation_token_v1_add_listener(token, &kTokenListener, &l);
    xdg_activation_token_v1_set_serial(token, l.focus_serial, l.seat);
    xdg_activation_token_v1_set_surface(token, l.surface);
    xdg_activation_token_v1_set_app_id(token, argv[2]);
    xdg_activation_token_v1_commit(token);
    if (!dispatch_until(display, [&] { return !l.token.empty(); })) {
        std::fprintf(stderr, "wayland_launcher: no token came\n");
        return 1;
    }
    std::printf("%s\n", l.token.c_str());
    // Standard output to a pipe is buffered in full, and the process lives on, so without the
    // flush a reader would wait for the token.
    std::fflush(stdout);
    // Dispatching on keeps the window alive and its pings answered; the loop ends when the
    // connection fails.
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
