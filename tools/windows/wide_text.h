#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8 and the UTF-16 of Windows' wide functions.

// The text as UTF-16, or nothing when it is not well-formed UTF-8.
std::optional<std::wstring> WideFromUtf8(std::string_view text);

// The text as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);
