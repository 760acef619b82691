#include "platform/text/utf8.h"

namespace platform::utf8 {

namespace {

struct Lead {
    int length = 0;  // 0: the byte starts no sequence
    unsigned char bits = 0;
    unsigned char second_low = 0x80;  // the range of the second byte; later ones are 80..BF
    unsigned char second_high = 0xBF;
};

// What a first byte allows; the narrower second-byte ranges exclude overlong forms, surrogates
// and values above U+10FFFF.
Lead lead_of(unsigned char byte) {
    if (byte < 0x80) {
        return {1, byte};
    }
    if (byte < 0xC2 || byte > 0xF4) {
        return {};
    }
    if (byte < 0xE0) {
        return {2, static_cast<unsigned char>(byte & 0x1F)};
    }
    bool const three = byte < 0xF0;
    Lead lead{three ? 3 : 4, static_cast<unsigned char>(byte & (three ? 0x0F : 0x07))};
    switch (byte) {
        case 0xE0:
            lead.second_low = 0xA0;  // below U+0800: overlong
            break;
        case 0xED:
            lead.second_high = 0x9F;  // U+D800 and above: surrogates
            break;
        case 0xF0:
            lead.second_low = 0x90;  // below U+10000: overlong
            break;
        case 0xF4:
            lead.second_high = 0x8F;  // above U+10FFFF
            break;
        default:
            break;
    }
    return lead;
}

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Every byte that is not a continuation byte starts a code point or an ill-formed subpart, so
// decoding from the nearest one at or before `pos` finds the boundaries around `pos`.
std::size_t sync_point(std::string_view text, std::size_t pos) {
    while (pos > 0 && is_continuation(static_cast<unsigned char>(text[pos]))) {
        --pos;
    }
    return pos;
}

}  // namespace

Decoded decode(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) {
        return {kReplacement, 0};
    }
    Lead const lead = lead_of(static_cast<unsigned char>(text[pos]));
    if (lead.length == 0) {
        return {kReplacement, 1};
    }
    char32_t code = lead.bits;
    for (int i = 1; i < lead.length; ++i) {
        std::size_t const at = pos + std::size_t(i);
        if (at == text.size()) {
            return {kReplacement, std::size_t(i)};
        }
        auto const byte = static_cast<unsigned char>(text[at]);
        unsigned char const low = i == 1 ? lead.second_low : 0x80;
        unsigned char const high = i == 1 ? lead.second_high : 0xBF;
        if (byte < low || byte > high) {
            return {kReplacement, std::size_t(i)};
        }
        code = (code << 6) | (byte & 0x3F);
    }
    return {code, std::size_t(lead.length)};
}

char32_t next(std::string_view text, std::size_t& pos) {
    Decoded const decoded = decode(text, pos);
    pos += decoded.length;
    return decoded.code;
}

void append(std::string& out, char32_t code) {
    if ((code >= 0xD800 && code < 0xE000) || code > 0x10FFFF) {
        code = kReplacement;
    }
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

std::size_t floor_boundary(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) {
        return text.size();
    }
    std::size_t at = sync_point(text, pos);
    for (std::size_t step = decode(text, at).length; at + step <= pos;
         step = decode(text, at).length) {
        at += step;
    }
    return at;
}

std::size_t previous_boundary(std::string_view text, std::size_t pos) {
    return pos == 0 ? 0 : floor_boundary(text, pos - 1);
}

std::size_t next_boundary(std::string_view text, std::size_t pos) {
    return pos >= text.size() ? text.size() : pos + decode(text, pos).length;
}

}  // namespace platform::utf8
