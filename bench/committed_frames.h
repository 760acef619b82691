// What a Wayland client asks of the compositor, read from the bytes and descriptors it sends and
// followed far enough to look into the buffers it commits: the registry, the compositor and
// shared-memory globals, the pools (mapped here, read-only), their buffers and the surfaces'
// attached buffers. Tells when a commit shows a given colour at a given pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace bench {

struct Pixel {
    std::uint32_t colour;  // 0xRRGGBB
    int x;                 // in the buffer's pixels
    int y;
};

class CommittedFrames {
public:
    explicit CommittedFrames(Pixel wanted) : wanted_(wanted) {}
    CommittedFrames(CommittedFrames const&) = delete;
    CommittedFrames& operator=(CommittedFrames const&) = delete;
    ~CommittedFrames();

    // Takes the bytes and descriptors of one read from the client (the descriptors are
    // duplicated); true when a commit among them showed the wanted pixel.
    bool add(std::uint8_t const* data, std::size_t size, std::vector<int> const& fds);

private:
    struct Pool {
        std::uint8_t* memory = nullptr;
        std::size_t size = 0;
        int fd = -1;
    };
    struct Buffer {
        std::uint32_t pool;
        std::uint32_t offset, width, height, stride;
    };

    static Pool map(int fd, std::size_t size);
    static void unmap(Pool const& pool);
    std::uint32_t word(std::size_t offset) const;
    // The interface that the wl_registry.bind at the front names.
    std::string_view bound_interface() const;
    // The request at the front; true when it is a commit that shows the wanted pixel.
    bool request(std::uint32_t object, std::uint32_t opcode);
    void pool_request(std::uint32_t object, std::uint32_t opcode);
    bool surface_request(std::uint32_t object, std::uint32_t opcode);
    bool shows_wanted(std::uint32_t buffer_id) const;

    Pixel wanted_;
    std::vector<std::uint8_t> bytes_;
    std::deque<int> fds_;  // received with requests and not yet taken by one
    std::set<std::uint32_t> registries_, compositors_, shms_;
    std::map<std::uint32_t, Pool> pools_;
    std::map<std::uint32_t, Buffer> buffers_;
    std::map<std::uint32_t, std::uint32_t> surfaces_;  // and their attached buffers
};

}  // namespace bench
