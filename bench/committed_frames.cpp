/*
 * Queues a client's bytes until whole requests are at the front, then uses each to update tables
 * keyed by object id. Bound globals lead to pools, surfaces and buffers, and a commit follows
 * surface, buffer and pool ids to one pixel in the mapped memory. Request fields are read at
 * offsets from the front of the queue, so a request must be handled before its bytes are erased.
 */
#include "bench/committed_frames.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace bench {
namespace {

// Requests, by object and opcode.
constexpr std::uint32_t kDisplay = 1;
constexpr std::uint32_t kGetRegistry = 1;    // wl_display
constexpr std::uint32_t kBind = 0;           // wl_registry
constexpr std::uint32_t kCreateSurface = 0;  // wl_compositor
constexpr std::uint32_t kCreatePool = 0;     // wl_shm
constexpr std::uint32_t kCreateBuffer = 0;   // wl_shm_pool
constexpr std::uint32_t kResize = 2;         // wl_shm_pool
constexpr std::uint32_t kAttach = 1;         // wl_surface
constexpr std::uint32_t kCommit = 6;         // wl_surface

}  // namespace

CommittedFrames::~CommittedFrames() {
    for (auto const& [id, pool] : pools_) {
        unmap(pool);
    }
    for (int fd : fds_) {
        close(fd);
    }
}

bool CommittedFrames::add(std::uint8_t const* data, std::size_t size, std::vector<int> const& fds) {
    bytes_.insert(bytes_.end(), data, data + size);
    for (int fd : fds) {
        // The copies belong to fds_ until a pool takes them, in order of arrival.
        fds_.push_back(dup(fd));
    }
    bool shown = false;
    while (bytes_.size() >= 8) {
        // The second word holds the length, header included, above the opcode: 0x000C0001 is 12
        // bytes, opcode 1. A length of 0 would erase nothing and loop forever; an incomplete
        // request waits for the next call.
        std::size_t const length = word(4) >> 16;
        if (length < 8 || bytes_.size() < length) {
            break;
        }
        // The request comes before the || so that it still runs once a commit has matched.
        shown = request(word(0), word(4) & 0xFFFF) || shown;
        bytes_.erase(bytes_.begin(), bytes_.begin() + long(length));
    }
    return shown;
}

// The pool takes over fd even when mapping fails; unmap then only closes it.
CommittedFrames::Pool CommittedFrames::map(int fd, std::size_t size) {
    void* const memory = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    return {memory == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(memory), size, fd};
}

void CommittedFrames::unmap(Pool const& pool) {
    if (pool.memory != nullptr) {
        munmap(pool.memory, pool.size);
    }
    close(pool.fd);
}

std::uint32_t CommittedFrames::word(std::size_t offset) const {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes_.data() + offset, 4);
    return value;
}

std::string_view CommittedFrames::bound_interface() const {
    std::uint32_t const length = word(12);
    // The length on the wire counts the terminating null: "wl_shm" comes as 7 and is viewed as 6.
    return {reinterpret_cast<char const*>(bytes_.data() + 16), length > 0 ? length - 1 : 0};
}

bool CommittedFrames::request(std::uint32_t object, std::uint32_t opcode) {
    if (object == kDisplay && opcode == kGetRegistry) {
        registries_.insert(word(8));
    } else if (registries_.contains(object) && opcode == kBind) {
        // For "wl_compositor" the length 14 is padded to 16, so the version is at 32 and the new
        // id at 36.
        std::size_t const after = 16 + ((word(12) + 3) & ~3u);  // the padded interface name
        std::uint32_t const id = word(after + 4);
        if (bound_interface() == "wl_compositor") {
            compositors_.insert(id);
        } else if (bound_interface() == "wl_shm") {
            shms_.insert(id);
        }
    } else if (compositors_.contains(object) && opcode == kCreateSurface) {
        surfaces_[word(8)] = 0;
    } else if (shms_.contains(object) && opcode == kCreatePool && !fds_.empty()) {
        pools_[word(8)] = map(fds_.front(), word(12));
        fds_.pop_front();
    } else if (pools_.contains(object)) {
        pool_request(object, opcode);
    } else if (surfaces_.contains(object)) {
        return surface_request(object, opcode);
    }
    return false;
}

void CommittedFrames::pool_request(std::uint32_t object, std::uint32_t opcode) {
    Pool& pool = pools_[object];
    if (opcode == kCreateBuffer) {
        // Keeps the pool's id, not its address in memory, so the buffer stays usable when a resize
        // maps the pool anew.
        buffers_[word(8)] = {object, word(12), word(16), word(20), word(24)};
    } else if (opcode == kResize) {
        // Duplicated first because unmap closes the pool's own descriptor.
        int const fd = dup(pool.fd);
        unmap(pool);
        pool = map(fd, word(8));
    }
}

bool CommittedFrames::surface_request(std::uint32_t object, std::uint32_t opcode) {
    if (opcode == kAttach) {
        surfaces_[object] = word(8);
    } else if (opcode == kCommit) {
        return shows_wanted(surfaces_[object]);
    }
    return false;
}

bool CommittedFrames::shows_wanted(std::uint32_t buffer_id) const {
    auto const buffer = buffers_.find(buffer_id);
    if (buffer == buffers_.end()) {
        return false;
    }
    Buffer const& b = buffer->second;
    auto const pool = pools_.find(b.pool);
    // A negative coordinate turns into a huge unsigned value and fails here too.
    if (pool == pools_.end() || pool->second.memory == nullptr ||
        std::uint32_t(wanted_.x) >= b.width || std::uint32_t(wanted_.y) >= b.height) {
        return false;
    }
    // With offset 0 and stride 1440, pixel (10, 2) is at 2 * 1440 + 40 = 2920.
    std::size_t const at =
        b.offset + std::size_t(wanted_.y) * b.stride + 4 * std::size_t(wanted_.x);
    if (at + 4 > pool->second.size) {
        return false;
    }
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, pool->second.memory + at, 4);
    // The top byte is ignored, so 0xFFC0C0C0 matches 0xC0C0C0.
    return (pixel & 0xFFFFFF) == wanted_.colour;
}

}  // namespace bench
