// A small string of chars (UTF-8) with printf-style formatting and string-table loading.
#pragma once

#include <string>

#include "platform/types.h"

class CString {
public:
    CString() = default;
    // cppcheck-suppress noExplicitConstructor ; a CString is passed where a literal is written
    CString(char const* text);
    explicit CString(std::string text);

    // Replaces the contents with the formatted text.
    void Format(char const* format, ...) __attribute__((format(printf, 2, 3)));
    // Loads the string with that id from the program's string table; FALSE (and empty) if missing.
    BOOL LoadString(UINT id);

    BOOL IsEmpty() const { return text_.empty() ? TRUE : FALSE; }
    int GetLength() const { return static_cast<int>(text_.size()); }
    operator char const*() const { return text_.c_str(); }  // implicit, as for a literal
    std::string const& str() const { return text_; }

    friend bool operator==(CString const& a, CString const& b) { return a.text_ == b.text_; }

private:
    std::string text_;
};
