// Literals and the short statements of the resource script: LANGUAGE, STRINGTABLE, file resources.
#include <cstdio>

#include "resources/export/rc_script.h"

namespace windows_export {

namespace {

struct LanguageName {
    LANGID language;
    char const* names;
};
// Matched on the whole id, so another sub-language of French falls through to the numeric form in
// language_statement.
constexpr LanguageName kLanguageNames[] = {
    {0x0000, "LANG_NEUTRAL, SUBLANG_NEUTRAL"},
    {0x040C, "LANG_FRENCH, SUBLANG_FRENCH"},
};

// A language id holds the primary language in its low ten bits, the sub-language above them.
constexpr LANGID kPrimaryMask = 0x3FF;
// For example 0x0409 splits into primary language 9 and sub-language 1, written as "LANGUAGE 9,
// 1".
constexpr int kSubLanguageShift = 10;

// Always three digits, so that a digit following in the text cannot join the escape: a newline
// gives \012.
std::string octal_escape(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\%03o", unsigned(byte));
    return text;
}

}  // namespace

std::string rc_string(std::string_view utf8) {
    std::string quoted = "\"";
    for (char const c : utf8) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test for
        // control characters below; the cast keeps them out of it.
        auto const byte = static_cast<unsigned char>(c);
        if (c == '"') {
            quoted += "\"\"";
        } else if (c == '\\') {
            quoted += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            quoted += octal_escape(byte);
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

// The digits are a minimum width, padded with zeros: 0x40C with 4 digits gives 0x040C, and a
// larger value is not cut to fit.
std::string rc_hex(DWORD value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, unsigned(value));
    return text;
}

std::string language_statement(LANGID language) {
    for (auto const& known : kLanguageNames) {
        if (known.language == language) {
            return std::string("LANGUAGE ") + known.names + "\n";
        }
    }
    return "LANGUAGE " + std::to_string(language & kPrimaryMask) + ", " +
           std::to_string(language >> kSubLanguageShift) + "\n";
}

// Only the file is quoted; name and type go in bare, so they must be numbers or identifiers.
std::string file_statement(std::string_view name, std::string_view type, std::string_view file) {
    return std::string(name) + " " + std::string(type) + " " + rc_string(file) + "\n";
}

// Writes no LANGUAGE itself, unlike dialog_statement and version_statement, so the caller puts one
// in front.
std::string string_table_statement(std::vector<std::pair<int, std::string>> const& strings) {
    std::string text = "STRINGTABLE\nBEGIN\n";
    for (auto const& [id, value] : strings) {
        text += "    " + std::to_string(id) + ", " + rc_string(value) + "\n";
    }
    return text + "END\n";
}

}  // namespace windows_export
