/*
 * Finds the board through the thread's main window on each call, so nothing here goes stale when
 * the program is started again; with no program running the board lookups give null.
 */
#include "tests/robustness/program_state.h"

#include "platform/user/user.h"
#include "resources/resource.h"

namespace robustness {

CTourDlg* BoardDialog() {
    CWinThread* const thread = AfxGetThread();
    return thread != nullptr ? static_cast<CTourDlg*>(thread->GetMainWnd()) : nullptr;
}

HWND BoardWindow() {
    CTourDlg* const dialog = BoardDialog();
    return dialog != nullptr ? dialog->GetSafeHwnd() : nullptr;
}

std::string WindowText(HWND wnd) {
    // The extra byte is room for the terminator; the count GetWindowTextA returns leaves it out,
    // so an empty text shrinks from one byte to none.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(wnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(wnd, text.data(), int(text.size()))));
    return text;
}

std::string BoxText(int square) {
    return WindowText(GetDlgItem(BoardWindow(), SquareBoxId(square)));
}

POINT CentreOf(HWND wnd) {
    RECT rect{};
    GetWindowRect(wnd, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace robustness
