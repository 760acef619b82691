/*
 * Cuts the text into adjoining pieces at a sorted list of boundaries, finds the piece holding the
 * offset, then steps to its neighbour if asked. Offsets outside the text are clamped, and an empty
 * text gives {0, 0} for every side.
 */
#include "platform/a11y/text_boundaries.h"

#include <algorithm>

namespace platform::a11y {

namespace {

// The offsets where a piece starts or ends, ascending, 0 and the length among them.
std::vector<int> boundaries(std::vector<bool> const& word, Boundary boundary) {
    int const n = static_cast<int>(word.size());
    std::vector<int> b{0};
    for (int i = 1; i < n; ++i) {
        bool const before = word[static_cast<std::size_t>(i - 1)];
        bool const here = word[static_cast<std::size_t>(i)];
        // For "ab cd" word starts give 0, 3, 5 and word ends 0, 2, 5; a line adds nothing between
        // 0 and 5.
        bool const is = boundary == Boundary::character ||
                        (boundary == Boundary::word_start && here && !before) ||
                        (boundary == Boundary::word_end && before && !here);
        if (is) {
            b.push_back(i);
        }
    }
    if (n > 0) {
        b.push_back(n);
    }
    return b;
}

}  // namespace

TextSpan text_span(std::vector<bool> const& word, int offset, Boundary boundary, Side side) {
    int const n = static_cast<int>(word.size());
    std::vector<int> const b = boundaries(word, boundary);
    offset = std::clamp(offset, 0, n);
    // The piece at the offset; at the end of the text, the last piece (a character: none).
    TextSpan at{n, n};
    if (n > 0 && (offset < n || boundary != Boundary::character)) {
        // Capping at n - 1 guarantees a boundary above the offset. In "ab cd" by word starts,
        // offset 5 is looked up as 4 and yields {3, 5}.
        auto const next = std::upper_bound(b.begin(), b.end(), std::min(offset, n - 1));
        at = {*(next - 1), *next};
    }
    switch (side) {
        case Side::at:
            return at;
        case Side::before: {
            if (at.start == 0) {
                return {0, 0};
            }
            // The start is itself a boundary above 0, so the entry before it exists. For
            // characters at the end of "ab cd", {5, 5} steps back to {4, 5}.
            auto const start = std::lower_bound(b.begin(), b.end(), at.start);
            return {*(start - 1), at.start};
        }
        case Side::after: {
            if (at.end >= n) {
                return {n, n};
            }
            auto const end = std::upper_bound(b.begin(), b.end(), at.end);
            return {at.end, *end};
        }
    }
    return at;
}

}  // namespace platform::a11y
