/*
 * Walks the text one decoded step at a time: printable code points are copied with their bytes
 * unchanged, while control characters and ill-formed bytes are rewritten byte by byte as escapes.
 */
#include "platform/text/escaped_text.h"

#include "platform/text/utf8.h"

namespace platform::text {
namespace {

constexpr std::string_view kReplacementBytes = "\xEF\xBF\xBD";

bool is_control(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

void append_byte_escape(std::string& out, unsigned char byte) {
    constexpr char kHex[] = "0123456789abcdef";
    switch (byte) {
        case '\n':
            out += "\\n";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            out += "\\x";
            // High half first: 0x1B becomes \x1b.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
    }
}

}  // namespace

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        utf8::Decoded const decoded = utf8::decode(text, pos);
        std::string_view const bytes = text.substr(pos, decoded.length);
        // decode gives U+FFFD both for bad input and for a real U+FFFD in the text. The bytes tell
        // them apart, so a genuine EF BF BD is copied as it stands.
        bool const ill_formed = decoded.code == utf8::kReplacement && bytes != kReplacementBytes;
        if (ill_formed || is_control(decoded.code)) {
            // A control character may take two bytes: U+0085 is C2 85 and comes out as \xc2\x85.
            for (char const c : bytes) {
                append_byte_escape(out, static_cast<unsigned char>(c));
            }
        } else {
            out += bytes;
        }
        pos += decoded.length;
    }
    return out;
}

// Built by appends: GCC 12 misreads a literal joined to a temporary (-Wrestrict).
std::string quoted(std::string_view text) {
    std::string out = "'";
    out += escaped(text);
    out += '\'';
    return out;
}

}  // namespace platform::text
