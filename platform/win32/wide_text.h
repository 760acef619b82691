// Text between the framework's UTF-8 and the system's UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

// Invalid UTF-8 sequences become U+FFFD, as the system converts them.
std::wstring wide_text(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string utf8_text(std::wstring_view wide);

}  // namespace platform::win32
