/*
 * Makes strings from C text, with null as empty, and formats in two passes.
 */
#include "platform/framework/cstring.h"

#include <cstdarg>
#include <cstdio>

CString::CString(char const* text) : text_(text != nullptr ? text : "") {}

CString::CString(std::string text) : text_(std::move(text)) {}

void CString::Format(char const* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    // The measuring pass uses up args, so the writing pass needs a copy.
    va_copy(again, args);
    int const length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length < 0) {
        text_.clear();
    } else {
        // Room for the terminator: "abc" measures 3, grows to 4, then shrinks to 3.
        text_.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text_.data(), text_.size(), format, again);
        text_.resize(static_cast<std::size_t>(length));
    }
    va_end(again);
}
