// UTF-8 encoding and decoding of code points. Internal.
#pragma once

#include <string>
#include <string_view>

namespace platform::user::detail {

// Appends the code point's UTF-8 bytes.
void append_utf8(std::string& out, char32_t code);
// Decodes the code point at `pos` and advances past it; a malformed byte decodes as U+FFFD.
char32_t next_code_point(std::string_view text, std::size_t& pos);

}  // namespace platform::user::detail
