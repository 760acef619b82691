// Text from outside (an argument, an environment variable, a file name) made safe to put in a
// one-line message: what is not printable is written as an escape, so that it can neither break
// the line nor drive the terminal.
#pragma once

#include <string>
#include <string_view>

namespace platform::text {

// The text with a newline written as \n, a tab as \t, and as \xNN each byte of any other control
// character (C0, DEL, C1 U+0080..U+009F) and each byte that is not part of well-formed UTF-8.
std::string escaped(std::string_view text);

// The escaped text between single quotes.
std::string quoted(std::string_view text);

}  // namespace platform::text
