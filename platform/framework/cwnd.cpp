/*
 * Wraps a window handle in an object and routes the window's messages. WindowProc tries the
 * window's map, then for WM_COMMAND the application's, then the virtual DefWindowProc; meanwhile
 * current_ holds the message so that a handler can continue it through Default. FromHandle turns
 * window handles into objects, and GetDlgItem and SetFocus return their results through it.
 */
#include "platform/framework/cwnd.h"

#include "platform/framework/cdc.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/cwinapp.h"
#include "platform/framework/window_objects.h"
#include "platform/user/user.h"

CWnd::~CWnd() {
    // Detaches only when the window belongs to this object; another CWnd holding the same handle
    // leaves that registration alone.
    if (m_hWnd != nullptr && platform::framework::owner_object(m_hWnd) == this) {
        platform::framework::detach(*this);
    }
    // CDialog::DoModal reads m_pMainWnd to find an owner, so it must not outlive the object it
    // points to.
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
    }
}

CWnd* CWnd::FromHandle(HWND wnd) {
    if (!IsWindow(wnd)) {
        return nullptr;
    }
    // The window's own object comes first, so that virtual calls reach its overrides; a plain
    // wrapper would have only CWnd's behaviour.
    CWnd* const object = platform::framework::owner_object(wnd);
    return object != nullptr ? object : platform::framework::wrapper(wnd);
}

CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

void CWnd::SetWindowText(char const* text) {
    ::SetWindowTextA(m_hWnd, text);
}

void CWnd::GetWindowText(CString& text) const {
    int const length = GetWindowTextLengthA(m_hWnd);
    // The extra char is for the terminator: a title of 5 chars needs a buffer of 6, and the resize
    // to the copied count drops the rest.
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    int const copied = ::GetWindowTextA(m_hWnd, buffer.data(), length + 1);
    buffer.resize(static_cast<std::size_t>(copied));
    text = CString(std::move(buffer));
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::InvalidateRect(RECT const* rect, BOOL erase) {
    ::InvalidateRect(m_hWnd, rect, erase);
}

void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
#ifdef _WIN32
    // A handler that repaints as it goes (the live display) may hold the thread for seconds: a
    // close request meanwhile ends the program, as the layer's own UpdateWindow does elsewhere.
    platform::win32::end_if_closed_during_hold();
#endif
}

CDC* CWnd::GetDC() {
    return CDC::FromHandle(::GetDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* dc) {
    return dc != nullptr ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0;
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const {
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert));
}

HICON CWnd::SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}

void CWnd::GetClientRect(RECT* rect) const {
    ::GetClientRect(m_hWnd, rect);
}

CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}

MessageMap const* CWnd::GetMessageMap() const {
    return &ClassMessageMap();
}

MessageMap const& CWnd::ClassMessageMap() {
    static MessageMap const map{nullptr, {}};
    return map;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    MessageArgs const args{message, wParam, lParam};
    MessageArgs const* const outer = current_;
    // The arguments live on this stack frame, and a handler may send this window another message.
    // Restoring the outer pointer afterwards lets the first handler's Default() continue its own
    // message, and leaves null once the outermost call returns.
    current_ = &args;
    LRESULT result = 0;
    if (!Dispatch(args, result)) {
        // A command that the window's map does not take goes to the application's.
        CWinApp* const app = AfxGetApp();
        if (message != WM_COMMAND || app == nullptr || !app->Dispatch(args, result)) {
            result = DefWindowProc(message, wParam, lParam);
        }
    }
    current_ = outer;
    return result;
}

LRESULT CWnd::Default() {
    return current_ != nullptr
               ? DefWindowProc(current_->message, current_->wParam, current_->lParam)
               : 0;
}

BOOL CWnd::PreTranslateMessage(MSG* /*message*/) {
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// The kind is the offset from the first colour message: CTLCOLOR_DLG is 4, so 0x0132 + 4 gives
// 0x0136, WM_CTLCOLORDLG. The context must not be null, while the control may be.
HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    return reinterpret_cast<HBRUSH>(
        DefWindowProc(WM_CTLCOLORMSGBOX + kind, reinterpret_cast<WPARAM>(dc->GetSafeHdc()),
                      reinterpret_cast<LPARAM>(wnd != nullptr ? wnd->GetSafeHwnd() : nullptr)));
}

void CWnd::OnSysCommand(UINT id, LPARAM lParam) {
    DefWindowProc(WM_SYSCOMMAND, id, lParam);
}
