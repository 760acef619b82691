/*
 * Keeps one brush per move number, created on demand; DeleteAll empties the slots, so Get can fill
 * them again.
 */
#include "window/square_brushes.h"

#include <cassert>

#include "platform/gdi/gdi.h"

SquareBrushes::~SquareBrushes() {
    DeleteAll();
}

HBRUSH SquareBrushes::Get(int nMove, COLORREF colour) {
    assert(nMove >= 1 && nMove <= static_cast<int>(m_aBrushes.size()));
    HBRUSH& brush = m_aBrushes[nMove - 1];
    // The colour counts only on creation: a later call with another colour returns the old brush
    // until DeleteAll. A failed creation is tried again next time.
    if (brush == nullptr) {
        brush = CreateSolidBrush(colour);
    }
    return brush;
}

void SquareBrushes::DeleteAll() {
    for (HBRUSH& brush : m_aBrushes) {
        if (brush != nullptr) {
            DeleteObject(brush);
            brush = nullptr;
        }
    }
}
