// The framework's modal loop: the dialog's owner is disabled while it runs; each keyboard message
// goes to the framework's filter (PreTranslateMessage of its window and the window's parents),
// then to the dialog manager, and is dispatched when neither took it. Loops nest: a dialog
// opened from a handler runs its own loop inside the one that dispatched the handler.
#include <vector>

#include "platform/user/user.h"
#include "platform/win32/dialog_windows.h"

namespace platform::user {

namespace {

struct ModalRun {
    HWND dialog = nullptr;
    bool ended = false;
    INT_PTR result = -1;  // a dialog whose window went without end_dialog
};

MessageFilter g_filter = nullptr;
std::vector<ModalRun*> g_runs;  // innermost last

bool is_keyboard(MSG const& message) {
    return message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
}

void handle(HWND dialog, MSG const& message) {
    if (is_keyboard(message) && g_filter != nullptr && g_filter(message)) {
        return;
    }
    MSG copy = message;
    if (IsDialogMessageA(dialog, &copy)) {
        return;
    }
    TranslateMessage(&copy);
    DispatchMessageA(&copy);
}

// Until the dialog ends or its window is gone; WM_QUIT ends the loop and stays for the outer one.
void run_loop(ModalRun const& run) {
    MSG message{};
    while (!run.ended && IsWindow(run.dialog)) {
        BOOL const got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (got == -1) {
            return;
        }
        handle(run.dialog, message);
    }
}

}  // namespace

INT_PTR dialog_box(int templateId, HWND owner, DialogProcedure procedure, LPARAM param) {
    // The owner takes no input from the dialog's creation on, its WM_INITDIALOG included.
    bool const disabled_owner = owner != nullptr && EnableWindow(owner, FALSE) == FALSE;
    HWND const dialog = win32::create_dialog(templateId, owner, procedure, param);
    if (dialog == nullptr) {
        if (disabled_owner) {
            EnableWindow(owner, TRUE);
        }
        return -1;
    }
    ShowWindow(dialog, SW_SHOW);
    ModalRun run{dialog};
    g_runs.push_back(&run);
    run_loop(run);
    g_runs.pop_back();
    // The owner is enabled before the dialog goes, so that it gets the activation back.
    if (disabled_owner) {
        EnableWindow(owner, TRUE);
    }
    DestroyWindow(dialog);
    return run.result;
}

BOOL end_dialog(HWND dialog, INT_PTR result) {
    for (ModalRun* run : g_runs) {
        if (run->dialog == dialog) {
            run->ended = true;
            run->result = result;
            // Wakes the loop should it be waiting (the end may come from a nested loop's handler).
            PostMessageA(dialog, WM_NULL, 0, 0);
            return TRUE;
        }
    }
    return FALSE;
}

void set_message_filter(MessageFilter filter) {
    g_filter = filter;
}

}  // namespace platform::user
