// The pieces of a line of text at, before and after an offset, by character, word and line, as
// the toolkits' entries answer ("1" is a box's usual text).
#include "platform/a11y/text_boundaries.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::a11y::Boundary;
using platform::a11y::Side;
using platform::a11y::TextSpan;

// 'w' marks a character of a word, anything else one between words.
std::vector<bool> Words(std::string const& pattern) {
    std::vector<bool> word;
    for (char c : pattern) {
        word.push_back(c == 'w');
    }
    return word;
}

struct Case {
    char const* text;  // as Words reads it
    int offset;
    Boundary boundary;
    Side side;
    TextSpan span;
};

TEST(TextBoundariesTest, PiecesAtBeforeAndAfterAnOffset) {
    using B = Boundary;
    using S = Side;
    Case const cases[] = {
        // One character, as in a box holding "1": each kind of piece is the whole text.
        {"w", 0, B::character, S::at, {0, 1}},
        {"w", 0, B::word_start, S::at, {0, 1}},
        {"w", 0, B::word_end, S::at, {0, 1}},
        {"w", 0, B::line, S::at, {0, 1}},
        {"w", 0, B::character, S::before, {0, 0}},
        {"w", 0, B::line, S::before, {0, 0}},
        {"w", 0, B::character, S::after, {1, 1}},
        {"w", 0, B::word_start, S::after, {1, 1}},
        {"w", 1, B::character, S::at, {1, 1}},  // at the end: no character
        {"w", 1, B::line, S::at, {0, 1}},       // at the end: the last line
        {"w", 1, B::character, S::before, {0, 1}},
        // An empty box.
        {"", 0, B::character, S::at, {0, 0}},
        {"", 0, B::word_start, S::before, {0, 0}},
        {"", 0, B::line, S::after, {0, 0}},
        // Two words "ww ww": a word with its following spaces, or with its leading ones.
        {"ww ww", 1, B::word_start, S::at, {0, 3}},
        {"ww ww", 3, B::word_start, S::at, {3, 5}},
        {"ww ww", 2, B::word_end, S::at, {2, 5}},
        {"ww ww", 1, B::word_end, S::at, {0, 2}},
        {"ww ww", 4, B::word_start, S::before, {0, 3}},
        {"ww ww", 1, B::word_start, S::after, {3, 5}},
        {"ww ww", 4, B::word_start, S::after, {5, 5}},
        {"ww ww", 4, B::character, S::before, {3, 4}},
        {"ww ww", 2, B::line, S::at, {0, 5}},
        // Offsets beyond the text are taken at its ends.
        {"ww", -3, B::character, S::at, {0, 1}},
        {"ww", 9, B::character, S::before, {1, 2}},
    };
    for (Case const& c : cases) {
        TextSpan const span =
            platform::a11y::text_span(Words(c.text), c.offset, c.boundary, c.side);
        EXPECT_EQ(span, c.span) << "\"" << c.text << "\" offset " << c.offset << " boundary "
                                << static_cast<int>(c.boundary) << " side "
                                << static_cast<int>(c.side) << ": got " << span.start << ".."
                                << span.end;
    }
}

}  // namespace
