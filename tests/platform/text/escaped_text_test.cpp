// Escaping outside text for a one-line message: what is escaped, what is kept as it is.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/escaped_text.h"

namespace {

// Runs a table of inputs through platform::text::escaped and compares the exact bytes that come
// out, then checks the quoted form. Backslashes are not escaped themselves, so the result cannot
// be turned back: a newline and a backslash followed by n both give the same two characters.
struct EscapeCase {
    const char* what;
    // A std::string and not a pointer, so that a case can hold a NUL byte.
    std::string text;
    std::string escaped;
};

// clang-format off
const EscapeCase kCases[] = {
    {"empty", "", ""},
    {"printable ASCII", "a b~", "a b~"},
    {"newline and tab", "a\nb\tc", "a\\nb\\tc"},
    {"escape sequence", "\x1b]0;title\a", "\\x1b]0;title\\x07"},
    {"carriage return, NUL and DEL", std::string("\r\0\x7f", 3), "\\x0d\\x00\\x7f"},
    {"a backslash stays one", "a\\nb", "a\\nb"},
    {"well-formed UTF-8", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
    {"C1 control U+009B (a CSI)", "\xc2\x9b" "2J", "\\xc2\\x9b2J"},
    {"U+00A0, just past C1", "\xc2\xa0", "\xc2\xa0"},
    {"a lone byte that is no UTF-8", "a\xff" "b", "a\\xffb"},
    {"a truncated sequence", "\xe2\x82" "A", "\\xe2\\x82A"},
    {"an overlong form", "\xc0\xaf", "\\xc0\\xaf"},
    {"a literal U+FFFD stays", "\xef\xbf\xbd", "\xef\xbf\xbd"},
};
// clang-format on

TEST(EscapedText, EscapesControlsAndMalformedBytesOnly) {
    for (const EscapeCase& c : kCases) {
        EXPECT_EQ(platform::text::escaped(c.text), c.escaped) << c.what;
    }
}

TEST(EscapedText, QuotedIsEscapedBetweenSingleQuotes) {
    EXPECT_EQ(platform::text::quoted("a\nb"), "'a\\nb'");
    // Empty text still gives its two quotes, so it stays visible in a message.
    EXPECT_EQ(platform::text::quoted(""), "''");
}

}  // namespace
