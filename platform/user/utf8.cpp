/*
 * Converts between code points and UTF-8, where the lead byte tells how many continuation bytes
 * follow, each carrying six bits.
 */
#include "platform/user/utf8.h"

namespace platform::user::detail {

// For example, U+00E9 takes two bytes: 0xE9 >> 6 is 3, giving 0xC3, and the low six bits 0x29 give
// 0xA9.
void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Needs `pos` to be inside the text. It moves on by at least one byte, so a loop over malformed
// text still ends.
char32_t next_code_point(std::string_view text, std::size_t& pos) {
    constexpr char32_t kReplacement = 0xFFFD;
    auto const lead = static_cast<unsigned char>(text[pos++]);
    int extra = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks the sequence is not consumed: 0xC3 followed by 'A' gives U+FFFD,
        // and the next call gives 'A'.
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return code;
}

}  // namespace platform::user::detail
