// The floor for the live display on a Wayland compositor: a bare client with no window layer that
// commits the same box updates as the program, read as `sautelon-tour --trace` lines from its
// standard input. Each update fills one box of a 360 x 336 window in a free shared-memory buffer
// (bringing that buffer up to date with the updates it missed), attaches it, damages the box,
// commits and flushes, as the Wayland backend does. Prints the seconds from the first commit to
// the compositor's answer after the last one. With --first-frame it instead shows the board's
// first frame, drawn by Cairo into one buffer as bench/x11_bare_client.cpp draws it on X11, and
// serves the compositor until it is ended (the floor for bench/wayland_first_frame.sh). With
// --paced MS it commits one update every MS milliseconds, serving the compositor in between as any
// client must, until it is ended (the floor of bench/wayland_figures.sh's wake-ups).
//   sautelon-tour --trace 50 | wayland_bare_client
//   wayland_bare_client --first-frame
//   sautelon-tour --trace 50 | wayland_bare_client --paced 600
#include <cairo.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/board_first_frame.h"
#include "xdg-shell-client-protocol.h"

namespace {

constexpr int kWidth = bench::kBoardWidth;
constexpr int kHeight = bench::kBoardHeight;
constexpr int kBuffers = 4;

using bench::Box;

struct Update {
    int square;
    std::uint32_t colour;
};

struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    bool held = false;
    std::size_t synced = 0;  // updates applied so far
};

struct Client {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wm_base = nullptr;
    bool configured = false;
};

void global(void* data, wl_registry* registry, std::uint32_t name, char const* interface,
            std::uint32_t) {
    auto& c = *static_cast<Client*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        c.compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        c.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        c.wm_base =
            static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    }
}
void global_remove(void*, wl_registry*, std::uint32_t) {}
void ping(void*, xdg_wm_base* wm_base, std::uint32_t serial) {
    xdg_wm_base_pong(wm_base, serial);
}
void configure(void* data, xdg_surface* surface, std::uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    static_cast<Client*>(data)->configured = true;
}
void toplevel_configure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}
void toplevel_close(void*, xdg_toplevel*) {}
void release(void* data, wl_buffer*) {
    static_cast<Buffer*>(data)->held = false;
}

wl_registry_listener const kRegistry{global, global_remove};
xdg_wm_base_listener const kWmBase{ping};
xdg_surface_listener const kSurface{configure};
xdg_toplevel_listener const kToplevel{toplevel_configure, toplevel_close, nullptr, nullptr};
wl_buffer_listener const kBuffer{release};

void fill(Buffer const& b, Box const& box, std::uint32_t colour) {
    for (int y = box.y; y < box.y + box.h; ++y) {
        std::fill_n(b.pixels + std::ptrdiff_t(y) * kWidth + box.x, box.w, colour);
    }
}

// A mapped toplevel of the board's size: its first configure has been answered.
struct Window {
    wl_display* display;
    Client client;
    wl_surface* surface;
};

bool open_window(Window& w) {
    w.display = wl_display_connect(nullptr);
    if (w.display == nullptr) {
        std::fprintf(stderr, "wayland_bare_client: no compositor\n");
        return false;
    }
    Client& c = w.client;
    wl_registry_add_listener(wl_display_get_registry(w.display), &kRegistry, &c);
    wl_display_roundtrip(w.display);
    xdg_wm_base_add_listener(c.wm_base, &kWmBase, &c);
    w.surface = wl_compositor_create_surface(c.compositor);
    xdg_surface* const shell = xdg_wm_base_get_xdg_surface(c.wm_base, w.surface);
    xdg_surface_add_listener(shell, &kSurface, &c);
    xdg_toplevel* const toplevel = xdg_surface_get_toplevel(shell);
    xdg_toplevel_add_listener(toplevel, &kToplevel, &c);
    xdg_toplevel_set_title(toplevel, "bare client");
    xdg_toplevel_set_min_size(toplevel, kWidth, kHeight);
    xdg_toplevel_set_max_size(toplevel, kWidth, kHeight);
    wl_surface_commit(w.surface);
    while (!c.configured && wl_display_dispatch(w.display) >= 0) {
    }
    return c.configured;
}

// Shared memory for `count` buffers of the window's size, mapped; null when there is none.
std::uint8_t* shared_memory(Window const& w, int count, wl_shm_pool*& pool) {
    std::size_t const size = std::size_t(kWidth) * kHeight * 4 * std::size_t(count);
    int const fd = memfd_create("bare-client", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, off_t(size)) != 0) {
        return nullptr;
    }
    void* const memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        return nullptr;
    }
    pool = wl_shm_create_pool(w.client.shm, fd, int(size));
    close(fd);
    return static_cast<std::uint8_t*>(memory);
}

int show_first_frame(Window& w) {
    wl_shm_pool* pool = nullptr;
    std::uint8_t* const memory = shared_memory(w, 1, pool);
    if (memory == nullptr) {
        return 1;
    }
    cairo_surface_t* const image = cairo_image_surface_create_for_data(memory, CAIRO_FORMAT_RGB24,
                                                                       kWidth, kHeight, kWidth * 4);
    cairo_t* const cr = cairo_create(image);
    cairo_font_face_t* const board_font = cairo_toy_font_face_create(
        "Liberation Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    bench::paint_first_frame(cr, board_font);
    cairo_surface_flush(image);
    wl_buffer* const buffer =
        wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, kWidth * 4, WL_SHM_FORMAT_XRGB8888);
    wl_surface_attach(w.surface, buffer, 0, 0);
    wl_surface_damage_buffer(w.surface, 0, 0, kWidth, kHeight);
    wl_surface_commit(w.surface);
    while (wl_display_dispatch(w.display) >= 0) {
    }
    return 0;
}

std::vector<Update> read_updates() {
    std::vector<Update> updates;
    for (std::string line; std::getline(std::cin, line);) {
        int square = 0;
        int move = 0;
        if (std::sscanf(line.c_str(), "show %d %d", &square, &move) == 2) {
            updates.push_back({square, 0xFF000000u | std::uint32_t(move) * 0x030303u});
        } else if (std::sscanf(line.c_str(), "clear %d", &square) == 1) {
            updates.push_back({square, 0xFFFFFFFFu});
        }
    }
    return updates;
}

// A buffer that the compositor does not hold, the compositor's releases read meanwhile (waiting
// for one when it holds them all).
Buffer* free_buffer(wl_display* display, Buffer (&buffers)[kBuffers]) {
    pollfd poll_fd{wl_display_get_fd(display), POLLIN, 0};
    for (;;) {
        wl_display_dispatch_pending(display);
        Buffer* const free = std::find_if(std::begin(buffers), std::end(buffers),
                                          [](Buffer const& b) { return !b.held; });
        bool const found = free != std::end(buffers);
        if (!found || poll(&poll_fd, 1, 0) > 0) {
            wl_display_flush(display);
            if (wl_display_prepare_read(display) == 0) {
                poll(&poll_fd, 1, found ? 0 : -1);
                if ((poll_fd.revents & POLLIN) != 0) {
                    wl_display_read_events(display);
                } else {
                    wl_display_cancel_read(display);
                }
            }
        }
        if (found) {
            return free;
        }
    }
}

// Reads and dispatches the compositor's events until `deadline`, asleep while none comes.
void serve_until(wl_display* display, std::chrono::steady_clock::time_point deadline) {
    pollfd poll_fd{wl_display_get_fd(display), POLLIN, 0};
    for (auto now = std::chrono::steady_clock::now(); now < deadline;
         now = std::chrono::steady_clock::now()) {
        auto const wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        if (poll(&poll_fd, 1, int(wait.count())) > 0 && wl_display_dispatch(display) < 0) {
            return;
        }
    }
}

// Commits every update, as fast as the compositor takes them, or one every `pace` when it is not
// zero.
int live_display(Window& w, std::vector<Update> const& updates, std::chrono::milliseconds pace) {
    wl_display* const display = w.display;
    wl_surface* const surface = w.surface;
    std::size_t const size = std::size_t(kWidth) * kHeight * 4;
    wl_shm_pool* pool = nullptr;
    std::uint8_t* const memory = shared_memory(w, kBuffers, pool);
    if (memory == nullptr) {
        return 1;
    }
    Buffer buffers[kBuffers];
    for (int i = 0; i < kBuffers; ++i) {
        buffers[i].buffer = wl_shm_pool_create_buffer(pool, int(size) * i, kWidth, kHeight,
                                                      kWidth * 4, WL_SHM_FORMAT_XRGB8888);
        buffers[i].pixels = reinterpret_cast<std::uint32_t*>(memory + size * std::size_t(i));
        std::fill_n(buffers[i].pixels, kWidth * kHeight, 0xFFC0C0C0u);
        wl_buffer_add_listener(buffers[i].buffer, &kBuffer, &buffers[i]);
    }

    auto const started = std::chrono::steady_clock::now();
    for (std::size_t n = 0; n < updates.size(); ++n) {
        Buffer* const free = free_buffer(display, buffers);
        for (; free->synced <= n; ++free->synced) {
            fill(*free, bench::square_box(updates[free->synced].square),
                 updates[free->synced].colour);
        }
        Box const box = bench::square_box(updates[n].square);
        free->held = true;
        wl_surface_attach(surface, free->buffer, 0, 0);
        wl_surface_damage_buffer(surface, box.x, box.y, box.w, box.h);
        wl_surface_commit(surface);
        while (wl_display_flush(display) < 0) {
            pollfd out{wl_display_get_fd(display), POLLOUT, 0};
            poll(&out, 1, -1);
        }
        if (pace.count() > 0) {
            serve_until(display, started + pace * std::int64_t(n + 1));
        }
    }
    wl_display_roundtrip(display);
    std::chrono::duration<double> const elapsed = std::chrono::steady_clock::now() - started;
    std::printf("%.3f\n", elapsed.count());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool const first_frame = argc > 1 && std::strcmp(argv[1], "--first-frame") == 0;
    std::chrono::milliseconds const pace(
        argc > 2 && std::strcmp(argv[1], "--paced") == 0 ? std::atoi(argv[2]) : 0);
    std::vector<Update> const updates = first_frame ? std::vector<Update>{} : read_updates();
    Window w{};
    if (!open_window(w)) {
        return 1;
    }
    return first_frame ? show_first_frame(w) : live_display(w, updates, pace);
}
