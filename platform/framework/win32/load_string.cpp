// CString's string-table loading from the executable's resources: the table holds UTF-16, the
// CString UTF-8.
#include "platform/framework/cstring.h"
#include "platform/win32/wide_text.h"

BOOL CString::LoadString(UINT id) {
    // With no buffer, LoadStringW gives a pointer to the string in the resource and its length.
    wchar_t const* text = nullptr;
    int const length =
        LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) {
        text_.clear();
        return FALSE;
    }
    text_ = platform::win32::utf8_text(std::wstring_view(text, static_cast<std::size_t>(length)));
    return TRUE;
}
