// Decoding UTF-8 one code point at a time; a malformed sequence gives U+FFFD and moves one byte.
#pragma once

namespace platform::gdi::detail {

inline char32_t next_code_point(char const*& at, char const* end) {
    auto const byte = [&](int i) { return static_cast<unsigned char>(at[i]); };
    unsigned char const lead = byte(0);
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    }
    if (length == 0 || end - at < length) {
        ++at;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        code = (code << 6) | (byte(i) & 0x3F);
    }
    at += length;
    return code;
}

}  // namespace platform::gdi::detail
