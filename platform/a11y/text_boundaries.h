// Where a piece of text at, before or after an offset begins and ends, for each kind of boundary
// that assistive technology reads by (a character, a word, a sentence, a line), as the desktop's
// toolkits answer for a single line of text. Offsets count characters.
#pragma once

#include <string_view>
#include <vector>

namespace platform::a11y {

enum class Boundary : unsigned char {
    character,
    word_start,  // a word with the spaces after it
    word_end,    // a word with the spaces before it
    line,        // a single line: the whole text, as is a sentence
};

enum class Side : unsigned char { at, before, after };

struct TextSpan {
    int start = 0;
    int end = 0;
    bool operator==(TextSpan const&) const = default;
};

// `word` says, character by character, which characters make words (letters and digits).
TextSpan text_span(std::vector<bool> const& word, int offset, Boundary boundary, Side side);

}  // namespace platform::a11y
