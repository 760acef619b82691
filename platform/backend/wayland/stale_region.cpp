/*
 * Collects changed rectangles without storing one that another already covers. Entries may still
 * overlap, which costs only a repeated copy.
 */
#include "platform/backend/wayland/stale_region.h"

#include <algorithm>

namespace platform::wayland {
namespace {

bool contains(RECT const& outer, RECT const& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

RECT bounds(RECT const& a, RECT const& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

void StaleRegion::add(RECT const& rect) {
    if (rect.left >= rect.right || rect.top >= rect.bottom) {
        return;
    }
    if (std::any_of(rects_.begin(), rects_.end(),
                    [&](RECT const& r) { return contains(r, rect); })) {
        return;
    }
    // Older entries inside the new one would only be copied twice.
    std::erase_if(rects_, [&](RECT const& r) { return contains(rect, r); });
    rects_.push_back(rect);
    // The ninth rectangle collapses the list to one bounding box, which covers every entry and
    // perhaps some unchanged pixels between them.
    if (rects_.size() > kMaxRects) {
        RECT all = rects_.front();
        for (RECT const& r : rects_) {
            all = bounds(all, r);
        }
        rects_.assign(1, all);
    }
}

}  // namespace platform::wayland
