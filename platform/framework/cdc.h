// Device context wrappers: CDC over a handle, and CPaintDC for the span of a WM_PAINT.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/types.h"
#include "platform/user/user.h"

class CWnd;

class CDC {
public:
    CDC() = default;
    CDC(CDC const&) = delete;
    CDC& operator=(CDC const&) = delete;
    virtual ~CDC() = default;

    // A wrapper for a context that someone else owns; valid until that context is released.
    static CDC* FromHandle(HDC dc);

    HDC GetSafeHdc() const { return m_hDC; }
    COLORREF SetTextColor(COLORREF colour);
    COLORREF SetBkColor(COLORREF colour);
    int SetBkMode(int mode);
    BOOL DrawIcon(int x, int y, HICON icon);

    HDC m_hDC = nullptr;
};

// BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};
