// The one UTF-8 codec of the window layer. Malformed input decodes as U+FFFD for each maximal
// ill-formed subpart: the longest prefix of a well-formed sequence that the next byte does not
// continue becomes one U+FFFD, and decoding goes on at that byte ("\xE2\x82" "A" gives U+FFFD,
// 'A'). A byte that can start no sequence (a continuation byte, C0, C1, F5..FF) is a U+FFFD of its
// own, so overlong forms, surrogates and values above U+10FFFF decode as one U+FFFD per byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
    char32_t code = kReplacement;
    std::size_t length = 0;  // bytes taken, 1 to 4; 0 only at the end of the text
};

// The code point (or U+FFFD) that starts at byte `pos`.
Decoded decode(std::string_view text, std::size_t pos);
// Decodes at `pos` and moves `pos` past what was decoded; `pos` must be before the end.
char32_t next(std::string_view text, std::size_t& pos);
// Appends the code point's bytes; a surrogate or a value above U+10FFFF appends U+FFFD.
void append(std::string& out, char32_t code);

// Offsets where decoding steps: the start of each code point or ill-formed subpart, and the end.
// The boundary at or before `pos` (clamped to the end of the text).
std::size_t floor_boundary(std::string_view text, std::size_t pos);
// The boundary before `pos` (0 at 0) and the one after it (the end at the end).
std::size_t previous_boundary(std::string_view text, std::size_t pos);
std::size_t next_boundary(std::string_view text, std::size_t pos);

}  // namespace platform::utf8
