/*
 * Owns one GDI font handle, deleting the old font before making another and again on destruction.
 */
#include "platform/framework/cfont.h"

CFont::~CFont() {
    if (m_hObject != nullptr) {
        DeleteObject(m_hObject);
    }
}

BOOL CFont::CreateFontIndirect(LOGFONT const* font) {
    if (m_hObject != nullptr) {
        DeleteObject(m_hObject);
    }
    m_hObject = ::CreateFontIndirectA(font);
    return m_hObject != nullptr ? TRUE : FALSE;
}
