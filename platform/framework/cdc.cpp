/*
 * Wraps device contexts for the framework: plain calls pass m_hDC on to the global functions, and
 * CPaintDC spans one BeginPaint and EndPaint pair on the same window.
 */
#include "platform/framework/cdc.h"

#include <memory>
#include <vector>

#include "platform/framework/cwnd.h"

// Use the returned pointer only while its context lives; afterwards the same object may wrap
// another context.
CDC* CDC::FromHandle(HDC dc) {
    if (!platform::gdi::is_dc(dc)) {
        return nullptr;
    }
    // Contexts come and go with every paint: a wrapper whose context is gone serves again.
    static std::vector<std::unique_ptr<CDC>> wrappers;
    CDC* reusable = nullptr;
    for (auto const& w : wrappers) {
        if (w->m_hDC == dc) {
            return w.get();
        }
        // The search goes on after finding a free wrapper, since a later one may already hold dc.
        if (reusable == nullptr && !platform::gdi::is_dc(w->m_hDC)) {
            reusable = w.get();
        }
    }
    if (reusable == nullptr) {
        wrappers.push_back(std::make_unique<CDC>());
        reusable = wrappers.back().get();
    }
    reusable->m_hDC = dc;
    return reusable;
}

COLORREF CDC::SetTextColor(COLORREF colour) {
    return ::SetTextColor(m_hDC, colour);
}

COLORREF CDC::SetBkColor(COLORREF colour) {
    return ::SetBkColor(m_hDC, colour);
}

int CDC::SetBkMode(int mode) {
    return ::SetBkMode(m_hDC, mode);
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    return ::DrawIcon(m_hDC, x, y, icon);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->GetSafeHwnd()) {
    m_hDC = BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
    EndPaint(m_hWnd, &m_ps);
}
