// Rectangle arithmetic (left/top inclusive, right/bottom exclusive).
#pragma once

#include <algorithm>

#include "platform/types.h"

namespace platform::user::detail {

inline bool is_empty(RECT const& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

inline RECT intersect(RECT const& a, RECT const& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Areas that do not meet give the zero rectangle instead of one with its sides crossed:
    // {0,0,10,10} and {20,0,30,10} would otherwise give left 20 and right 10.
    return is_empty(r) ? RECT{} : r;
}

// The bounding rectangle of both; an empty one counts for nothing.
inline RECT unite(RECT const& a, RECT const& b) {
    // Without these checks a zero rectangle would pull the bounds to the origin: {} with
    // {50,50,60,60} would give {0,0,60,60}.
    if (is_empty(a)) {
        return b;
    }
    if (is_empty(b)) {
        return a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

inline RECT offset(RECT const& r, LONG dx, LONG dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Of two rectangles that share an edge, only one contains a point on it.
inline bool contains(RECT const& r, LONG x, LONG y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

inline LONG width(RECT const& r) {
    return r.right - r.left;
}
inline LONG height(RECT const& r) {
    return r.bottom - r.top;
}

}  // namespace platform::user::detail
