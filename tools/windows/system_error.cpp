/*
 * Asks Windows for an error's message, converts it to UTF-8 and tidies it into one line, or gives
 * the code in hexadecimal.
 */
#include "tools/windows/system_error.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string_view>

#include "tools/windows/wide_text.h"

namespace {

struct LocalDelete {
    void operator()(wchar_t* pText) const { LocalFree(static_cast<HLOCAL>(pText)); }
};

std::string HexCode(unsigned long nError) {
    char aBuffer[24];
    std::snprintf(aBuffer, sizeof aBuffer, "error 0x%08lx", nError);
    return aBuffer;
}

}  // namespace

std::string SystemErrorText(unsigned long nError) {
    wchar_t* pText = nullptr;
    // FormatMessageW allocates the text itself and stores its address in pText, so owned must free
    // it with LocalFree.
    const DWORD nLength = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, nError, 0, reinterpret_cast<wchar_t*>(&pText), 0, nullptr);
    const std::unique_ptr<wchar_t, LocalDelete> owned(pText);
    std::string sText = nLength == 0 ? std::string() : Utf8FromWide({pText, nLength});
    for (char& c : sText) {
        c = (c == '\r' || c == '\n') ? ' ' : c;
    }
    // Line ends are spaces by now, so "Access is denied.\r\n" loses both spaces, then its full
    // stop.
    while (!sText.empty() && std::string_view(" .").find(sText.back()) != std::string_view::npos) {
        sText.pop_back();
    }
    return sText.empty() ? HexCode(nError) : sText;
}
