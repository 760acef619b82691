// The shared-memory buffers of one surface: a few of the backing store's device size in one
// pool. A buffer that the compositor holds (attached, not yet released) is never written; the
// next present takes a free one and first copies into it every rectangle that changed since it
// was last brought up to date, so each buffer shown holds the whole current picture.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backend/wayland/stale_region.h"

struct wl_shm;
struct wl_shm_pool;
struct wl_buffer;

namespace platform::wayland {

class BufferPool {
public:
    static constexpr int kCapacity = 4;

    // Throws std::runtime_error when the shared memory cannot be made.
    BufferPool(wl_shm* shm, int width, int height);
    BufferPool(BufferPool const&) = delete;
    BufferPool& operator=(BufferPool const&) = delete;
    ~BufferPool();

    // That rectangle (device pixels) of the backing store has changed.
    void changed(RECT const& rect);
    // A buffer the compositor does not hold, brought up to date from `backing` (whose size is the
    // pool's), and marked held; null when all are held and the pool is full.
    wl_buffer* take(cairo_surface_t* backing);
    // The compositor let the buffer go (also called by its release listener).
    void released(wl_buffer const* buffer);
    int held() const;

private:
    struct Buffer {
        wl_buffer* buffer;
        std::uint8_t* pixels;
        bool held;
        StaleRegion stale;
    };

    Buffer* free_buffer();
    void copy(Buffer const& b, cairo_surface_t* backing, RECT const& rect) const;

    int width_;
    int height_;
    int stride_;
    std::size_t size_;  // of one buffer
    std::uint8_t* memory_ = nullptr;
    wl_shm_pool* pool_ = nullptr;
    std::vector<std::unique_ptr<Buffer>> buffers_;
};

}  // namespace platform::wayland
