/*
 * Converts text between UTF-8 and UTF-16, calling the Windows API twice each way: the first call
 * gets no buffer and returns the length needed, the second fills a string of that length.
 */
#include "tools/windows/wide_text.h"

#include <windows.h>

std::optional<std::wstring> WideFromUtf8(std::string_view text) {
    if (text.empty()) {
        // The API fails on a length of zero, so without this exit empty text would be reported as
        // malformed.
        return std::wstring();
    }
    const int nBytes = static_cast<int>(text.size());
    const int nWide =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), nBytes, nullptr, 0);
    if (nWide <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(nWide), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), nBytes, wide.data(), nWide);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int nWide = static_cast<int>(text.size());
    const int nBytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), nWide, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(nBytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), nWide, bytes.data(), nBytes, nullptr, nullptr);
    return bytes;
}
