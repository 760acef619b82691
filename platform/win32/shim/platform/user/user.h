// On Windows the window services are USER32's. This adds what the framework needs around them:
// dialogs from the executable's templates run by a modal loop of the framework's, the look at
// keyboard input before the dialog manager, the windows' destruction, and the pause of a handler
// that holds the thread.
#pragma once

#include "platform/constants.h"

namespace platform::user {

// A dialog's window procedure, written as the framework's portable code writes it: it is called
// by the system through a procedure of the system's own calling convention.
using DialogProcedure = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Creates the dialog from the executable's template, with `procedure` as its window procedure
// from its first message on (default processing is DefDlgProcA), runs WM_INITDIALOG with
// `param`, shows it and runs a modal loop until end_dialog; destroys it and returns the result
// (-1 when the dialog cannot be created). The owner is disabled while the dialog runs. The loop
// hands keyboard messages to the message filter, then to IsDialogMessage, then dispatches them.
INT_PTR dialog_box(int templateId, HWND owner, DialogProcedure procedure, LPARAM param);
// Ends the modal loop of the dialog with that result; FALSE when no loop runs it.
BOOL end_dialog(HWND dialog, INT_PTR result);

// An application framework's look at keyboard input (WM_KEYFIRST..WM_KEYLAST) before the dialog
// manager; true when the filter took it. One filter; null removes it.
using MessageFilter = bool (*)(MSG const& message);
void set_message_filter(MessageFilter filter);

// Called with each window of a dialog just before it is destroyed (its children first, then the
// dialog); one observer.
void set_destroy_observer(void (*observer)(HWND));

inline bool is_menu(HMENU menu) {
    return IsMenu(menu) != FALSE;
}

}  // namespace platform::user

namespace platform::win32 {

// Holds the thread for that long as a handler does that waits (the replay's pause): input is
// left in the queue, in order, for the loop to handle afterwards, while the window keeps
// answering the system. A close request (WM_CLOSE, or WM_SYSCOMMAND SC_CLOSE, to an enabled
// top-level window) ends the program at once, with status 0.
void hold(DWORD milliseconds);
// The same look for a close request, made at most every few milliseconds, for a handler that
// repaints without pausing (the live display).
void end_if_closed_during_hold();

}  // namespace platform::win32

// The program's pause is the framework's hold, which keeps the window answering.
#define Sleep(milliseconds) ::platform::win32::hold(milliseconds)
