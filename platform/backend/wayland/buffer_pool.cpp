/*
 * Keeps up to kCapacity pixel buffers for a surface in one shared mapping and lends them to the
 * compositor. changed records a rectangle as stale in each buffer, take repairs a free buffer from
 * the backing store and marks it held, and the release listener frees it again. Buffers are made
 * on demand, so a surface whose compositor releases quickly uses fewer of them.
 */
#include "platform/backend/wayland/buffer_pool.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <stdexcept>

namespace platform::wayland {
namespace {

void on_release(void* data, wl_buffer* buffer) {
    auto* pool = static_cast<BufferPool*>(data);
    pool->released(buffer);
}

wl_buffer_listener const kBufferListener{on_release};

}  // namespace

BufferPool::BufferPool(wl_shm* shm, int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      stride_(width_ * 4),
      size_(std::size_t(stride_) * std::size_t(height_)) {
    // Room for all buffers is reserved at once: 800 by 600 pixels make a stride of 3200, 1920000
    // bytes a buffer and 7680000 in total.
    std::size_t const total = size_ * kCapacity;
    int const fd = memfd_create("wayland-buffers", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, off_t(total)) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        throw std::runtime_error("no shared memory for the window's pixels");
    }
    void* const memory = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        throw std::runtime_error("no shared memory for the window's pixels");
    }
    memory_ = static_cast<std::uint8_t*>(memory);
    pool_ = wl_shm_create_pool(shm, fd, int(total));
    // The mapping keeps the memory alive, and libwayland duplicated the descriptor when it queued
    // the request, so ours can go.
    close(fd);
}

BufferPool::~BufferPool() {
    for (auto const& b : buffers_) {
        wl_buffer_destroy(b->buffer);
    }
    wl_shm_pool_destroy(pool_);
    munmap(memory_, size_ * kCapacity);
}

// Held buffers are marked too: they will be reused after their release and must then catch up on
// this change.
void BufferPool::changed(RECT const& rect) {
    for (auto const& b : buffers_) {
        b->stale.add(rect);
    }
}

BufferPool::Buffer* BufferPool::free_buffer() {
    for (auto const& b : buffers_) {
        if (!b->held) {
            return b.get();
        }
    }
    if (buffers_.size() == kCapacity) {
        return nullptr;
    }
    std::size_t const index = buffers_.size();
    auto b = std::make_unique<Buffer>();
    // Buffer number index starts index * size_ bytes into the pool, for the compositor and for our
    // own pixels pointer alike.
    b->buffer = wl_shm_pool_create_buffer(pool_, int(index * size_), width_, height_, stride_,
                                          WL_SHM_FORMAT_XRGB8888);
    b->pixels = memory_ + index * size_;
    b->held = false;
    // A new buffer holds no picture yet, so its first take copies the whole backing store.
    b->stale.add({0, 0, width_, height_});
    wl_buffer_add_listener(b->buffer, &kBufferListener, this);
    buffers_.push_back(std::move(b));
    return buffers_.back().get();
}

wl_buffer* BufferPool::take(cairo_surface_t* backing) {
    Buffer* const b = free_buffer();
    if (b == nullptr) {
        return nullptr;
    }
    // Cairo may still have drawing pending; it must reach the image's memory before the rows are
    // read directly.
    cairo_surface_flush(backing);
    for (RECT const& r : b->stale.rects()) {
        copy(*b, backing, r);
    }
    b->stale.clear();
    b->held = true;
    return b->buffer;
}

void BufferPool::copy(Buffer const& b, cairo_surface_t* backing, RECT const& rect) const {
    assert(cairo_image_surface_get_width(backing) == width_ &&
           cairo_image_surface_get_height(backing) == height_);
    // Clamping keeps the copy inside both images. An empty width needs the check below, as the
    // subtraction would wrap when made unsigned; an empty height just runs no loop.
    int const left = std::clamp<int>(rect.left, 0, width_);
    int const right = std::clamp<int>(rect.right, 0, width_);
    int const top = std::clamp<int>(rect.top, 0, height_);
    int const bottom = std::clamp<int>(rect.bottom, 0, height_);
    if (left >= right) {
        return;
    }
    std::uint8_t const* const source = cairo_image_surface_get_data(backing);
    int const source_stride = cairo_image_surface_get_stride(backing);
    std::size_t const bytes = std::size_t(right - left) * 4;
    for (int y = top; y < bottom; ++y) {
        std::memcpy(b.pixels + std::size_t(y) * std::size_t(stride_) + std::size_t(left) * 4,
                    source + std::size_t(y) * std::size_t(source_stride) + std::size_t(left) * 4,
                    bytes);
    }
}

void BufferPool::released(wl_buffer const* buffer) {
    for (auto const& b : buffers_) {
        if (b->buffer == buffer) {
            b->held = false;
        }
    }
}

int BufferPool::held() const {
    return int(
        std::count_if(buffers_.begin(), buffers_.end(), [](auto const& b) { return b->held; }));
}

}  // namespace platform::wayland
