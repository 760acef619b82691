// The parts of a buffer that are older than the backing store: a short list of rectangles, which
// becomes their bounding box once it would grow long (copying a little more is cheaper than
// tracking many small pieces).
#pragma once

#include <span>
#include <vector>

#include "platform/types.h"

namespace platform::wayland {

class StaleRegion {
public:
    static constexpr std::size_t kMaxRects = 8;

    void add(RECT const& rect);
    void clear() { rects_.clear(); }
    std::span<RECT const> rects() const { return rects_; }

private:
    std::vector<RECT> rects_;
};

}  // namespace platform::wayland
