/*
 * Wraps text in single quotes, replacing each control byte with an escape on the way and copying
 * every other byte as it is.
 */
#include "tools/quoted_text.h"

namespace {

void AppendEscaped(std::string& sOut, unsigned char c) {
    constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
        case '\n':
            sOut += "\\n";
            return;
        case '\t':
            sOut += "\\t";
            return;
        default:
            sOut += "\\x";
            // Always two digits, high half first: 0x1B becomes \x1b.
            sOut += kHex[c >> 4];
            sOut += kHex[c & 0xF];
    }
}

}  // namespace

std::string Quoted(std::string_view sText) {
    std::string sOut = "'";
    for (char c : sText) {
        const auto uc = static_cast<unsigned char>(c);
        // The unsigned value matters: as a signed char, a byte of a UTF-8 letter would be negative
        // and pass for a control character.
        if (uc < 0x20 || uc == 0x7F) {
            AppendEscaped(sOut, uc);
        } else {
            sOut += c;
        }
    }
    return sOut + "'";
}
