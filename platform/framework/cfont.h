// A font object that deletes its font with it.
#pragma once

#include "platform/gdi/gdi.h"

class CFont {
public:
    CFont() = default;
    CFont(CFont const&) = delete;
    CFont& operator=(CFont const&) = delete;
    ~CFont();

    // FALSE, leaving the object empty, when the font cannot be created.
    BOOL CreateFontIndirect(LOGFONT const* font);
    HFONT GetSafeHandle() const { return m_hObject; }

private:
    HFONT m_hObject = nullptr;
};
