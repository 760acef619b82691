// The floor for the live display on a Wayland compositor: a bare client with no window layer that
// commits the same box updates as the program, read as `sautelon-tour --trace` lines from its
// standard input. Each update fills one box of a 360 x 336 window in a free shared-memory buffer
// (bringing that buffer up to date with the updates it missed), attaches it, damages the box,
// commits and flushes, as the Wayland backend does. Prints the seconds from the first commit to
// the compositor's answer after the last one.
//   sautelon-tour --trace 50 | wayland_bare_client
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "xdg-shell-client-protocol.h"

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 336;
constexpr int kBuffers = 4;

struct Box {
    int x, y, w, h;
};

// The board's boxes at 96 dpi (dialog base units 6 x 13), as the program lays them out.
Box box_of(int square) {
    int const column = square % 8, row = square / 8;
    return {((7 + 20 * column) * 6 + 2) / 4, ((142 - 19 * row) * 13 + 4) / 8, (22 * 6 + 2) / 4,
            (20 * 13 + 4) / 8};
}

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

void fill(Buffer& b, Box const& box, std::uint32_t colour) {
    for (int y = box.y; y < box.y + box.h; ++y) {
        std::fill_n(b.pixels + y * kWidth + box.x, box.w, colour);
    }
}

}  // namespace

int main() {
    std::vector<Update> updates;
    for (std::string line; std::getline(std::cin, line);) {
        int square = 0, move = 0;
        if (std::sscanf(line.c_str(), "show %d %d", &square, &move) == 2) {
            updates.push_back({square, 0xFF000000u | std::uint32_t(move) * 0x030303u});
        } else if (std::sscanf(line.c_str(), "clear %d", &square) == 1) {
            updates.push_back({square, 0xFFFFFFFFu});
        }
    }
    wl_display* const display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wayland_bare_client: no compositor\n");
        return 1;
    }
    Client c;
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, &c);
    wl_display_roundtrip(display);
    xdg_wm_base_add_listener(c.wm_base, &kWmBase, &c);
    wl_surface* const surface = wl_compositor_create_surface(c.compositor);
    xdg_surface* const shell = xdg_wm_base_get_xdg_surface(c.wm_base, surface);
    xdg_surface_add_listener(shell, &kSurface, &c);
    xdg_toplevel* const toplevel = xdg_surface_get_toplevel(shell);
    xdg_toplevel_add_listener(toplevel, &kToplevel, &c);
    xdg_toplevel_set_title(toplevel, "bare client");
    xdg_toplevel_set_min_size(toplevel, kWidth, kHeight);
    xdg_toplevel_set_max_size(toplevel, kWidth, kHeight);
    wl_surface_commit(surface);
    while (!c.configured && wl_display_dispatch(display) >= 0) {
    }

    std::size_t const size = std::size_t(kWidth) * kHeight * 4;
    int const fd = memfd_create("bare-client", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, off_t(size * kBuffers)) != 0) {
        return 1;
    }
    auto* const memory = static_cast<std::uint8_t*>(
        mmap(nullptr, size * kBuffers, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    wl_shm_pool* const pool = wl_shm_create_pool(c.shm, fd, int(size * kBuffers));
    Buffer buffers[kBuffers];
    for (int i = 0; i < kBuffers; ++i) {
        buffers[i].buffer = wl_shm_pool_create_buffer(pool, int(size) * i, kWidth, kHeight,
                                                      kWidth * 4, WL_SHM_FORMAT_XRGB8888);
        buffers[i].pixels = reinterpret_cast<std::uint32_t*>(memory + size * std::size_t(i));
        std::fill_n(buffers[i].pixels, kWidth * kHeight, 0xFFC0C0C0u);
        wl_buffer_add_listener(buffers[i].buffer, &kBuffer, &buffers[i]);
    }

    auto const started = std::chrono::steady_clock::now();
    pollfd poll_fd{wl_display_get_fd(display), POLLIN, 0};
    for (std::size_t n = 0; n < updates.size(); ++n) {
        Buffer* free = nullptr;
        while (free == nullptr) {
            wl_display_dispatch_pending(display);
            for (Buffer& b : buffers) {
                if (!b.held && free == nullptr) {
                    free = &b;
                }
            }
            if (free == nullptr || poll(&poll_fd, 1, 0) > 0) {
                wl_display_flush(display);
                if (wl_display_prepare_read(display) == 0) {
                    poll(&poll_fd, 1, free == nullptr ? -1 : 0);
                    if ((poll_fd.revents & POLLIN) != 0) {
                        wl_display_read_events(display);
                    } else {
                        wl_display_cancel_read(display);
                    }
                }
            }
        }
        for (; free->synced <= n; ++free->synced) {
            fill(*free, box_of(updates[free->synced].square), updates[free->synced].colour);
        }
        Box const box = box_of(updates[n].square);
        free->held = true;
        wl_surface_attach(surface, free->buffer, 0, 0);
        wl_surface_damage_buffer(surface, box.x, box.y, box.w, box.h);
        wl_surface_commit(surface);
        while (wl_display_flush(display) < 0) {
            pollfd out{wl_display_get_fd(display), POLLOUT, 0};
            poll(&out, 1, -1);
        }
    }
    wl_display_roundtrip(display);
    std::chrono::duration<double> const elapsed = std::chrono::steady_clock::now() - started;
    std::printf("%.3f\n", elapsed.count());
    return 0;
}
