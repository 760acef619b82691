// The system creates a dialog with its own dialog class; the framework's procedure takes over the
// window when the system announces its creation (a thread-local CBT hook, set for the span of
// the creation), before the window's first message, so that it sees WM_INITDIALOG and
// everything after. Default processing is DefDlgProcA, which is what the dialog class does.
#include "platform/win32/dialog_windows.h"

#include <unordered_map>

namespace platform::win32 {

namespace {

void (*g_destroy_observer)(HWND) = nullptr;
// The framework's procedure for the dialog being created, until its window exists.
user::DialogProcedure g_pending = nullptr;

std::unordered_map<HWND, user::DialogProcedure>& procedures() {
    static std::unordered_map<HWND, user::DialogProcedure> map;
    return map;
}

BOOL CALLBACK tell_destroyed(HWND wnd, LPARAM /*unused*/) noexcept {
    g_destroy_observer(wnd);
    return TRUE;
}

// The observer hears of the controls first, then of the dialog.
void announce_destruction(HWND dialog) {
    if (g_destroy_observer != nullptr) {
        EnumChildWindows(dialog, &tell_destroyed, 0);
        g_destroy_observer(dialog);
    }
}

// An exception never unwinds into the system's frames (noexcept: it ends the program there).
LRESULT CALLBACK dialog_window_procedure(HWND wnd, UINT message, WPARAM wParam,
                                         LPARAM lParam) noexcept {
    auto const found = procedures().find(wnd);
    if (found == procedures().end()) {
        return DefDlgProcA(wnd, message, wParam, lParam);
    }
    user::DialogProcedure const procedure = found->second;
    if (message == WM_DESTROY) {
        announce_destruction(wnd);
    }
    if (message == WM_NCDESTROY) {
        procedures().erase(found);
    }
    return procedure(wnd, message, wParam, lParam);
}

// The first window created while the hook is set is the dialog itself; its controls follow.
LRESULT CALLBACK take_over_creation(int code, WPARAM wParam, LPARAM lParam) noexcept {
    if (code == HCBT_CREATEWND && g_pending != nullptr) {
        auto* const wnd = reinterpret_cast<HWND>(wParam);
        procedures()[wnd] = g_pending;
        g_pending = nullptr;
        SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&dialog_window_procedure));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// DefDlgProcA asks it first; it leaves every message to default processing. The system sends
// WM_INITDIALOG only to a dialog that has one.
INT_PTR CALLBACK no_dialog_procedure(HWND /*wnd*/, UINT /*message*/, WPARAM /*wParam*/,
                                     LPARAM /*lParam*/) noexcept {
    return FALSE;
}

}  // namespace

HWND create_dialog(int templateId, HWND owner, user::DialogProcedure procedure, LPARAM param) {
    g_pending = procedure;
    HHOOK const hook =
        SetWindowsHookExA(WH_CBT, &take_over_creation, nullptr, GetCurrentThreadId());
    HWND const dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId),
                                           owner, &no_dialog_procedure, param);
    UnhookWindowsHookEx(hook);
    g_pending = nullptr;
    return dialog;
}

}  // namespace platform::win32

void platform::user::set_destroy_observer(void (*observer)(HWND)) {
    win32::g_destroy_observer = observer;
}
