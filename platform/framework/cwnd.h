// The framework's window: a C++ object over a window handle, dispatching the window's messages
// through its message map. Controls fetched with GetDlgItem are plain wrappers kept by the
// framework for as long as their window lives.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/message_map.h"
#include "platform/types.h"
#include "platform/user/user.h"

class CDC;
class CMenu;

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    // The object of that window: its own object if it has one, else the framework's wrapper.
    // nullptr for a null, stale or foreign handle.
    static CWnd* FromHandle(HWND wnd);

    HWND GetSafeHwnd() const { return m_hWnd; }
    CWnd* GetDlgItem(int id) const;
    void SetWindowText(char const* text);
    void GetWindowText(CString& text) const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void InvalidateRect(RECT const* rect, BOOL erase = TRUE);
    void UpdateWindow();
    CDC* GetDC();
    int ReleaseDC(CDC* dc);
    CMenu* GetSystemMenu(BOOL revert) const;
    HICON SetIcon(HICON icon, BOOL big);
    BOOL IsIconic() const;
    void GetClientRect(RECT* rect) const;
    CWnd* SetFocus();

    MessageMap const* GetMessageMap() const override;
    static MessageMap const& ClassMessageMap();

    // Dispatches a message through the map chain, then to default processing.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Sees each keyboard message for this window or one of its children before the dialog
    // manager and the control do; TRUE when it took the message. Takes none.
    virtual BOOL PreTranslateMessage(MSG* message);

    HWND m_hWnd = nullptr;

protected:
    // Default processing of the message being dispatched now.
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Colours of a control about to paint; the window's default colouring.
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    void OnSysCommand(UINT id, LPARAM lParam);

private:
    MessageArgs const* current_ = nullptr;  // the message that Default() continues
};
