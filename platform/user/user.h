// Window services: windows and messages, dialogs from templates, controls, focus, painting,
// menus, icons, metrics, strings and time. One thread; handles are checked.
#pragma once

#include "platform/backend/backend.h"
#include "platform/constants.h"
#include "platform/resources.h"
#include "platform/types.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint{};
};

// A message as the loop hands it out.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Messages. SendMessage runs the target's procedure at once; a refused handle gives 0.
LRESULT SendMessageA(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefDlgProcA(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND wnd);
BOOL DestroyWindow(HWND wnd);

// Windows and controls.
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND wnd);
HWND GetParent(HWND wnd);
BOOL SetWindowTextA(HWND wnd, char const* text);
int GetWindowTextA(HWND wnd, char* buffer, int size);
int GetWindowTextLengthA(HWND wnd);
BOOL GetClientRect(HWND wnd, RECT* rect);
BOOL GetWindowRect(HWND wnd, RECT* rect);  // in the top-level window's client coordinates
// A minimised top-level window's client area is 36 x 36 (an icon tile with a 2-pixel margin);
// its controls are hidden meanwhile. Minimising and restoring invalidate the whole client area.
BOOL IsIconic(HWND wnd);
BOOL IsWindowVisible(HWND wnd);
BOOL ShowWindow(HWND wnd, int command);
// A disabled window takes no input; gives TRUE if it was disabled before.
BOOL EnableWindow(HWND wnd, BOOL enable);
BOOL IsWindowEnabled(HWND wnd);  // FALSE also when an ancestor is disabled
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
BOOL EndDialog(HWND dialog, INT_PTR result);
HWND SetFocus(HWND wnd);
HWND GetFocus();
HWND GetActiveWindow();

// Painting. Windows do not clip their children: invalidating a window invalidates the children
// over that area too. A control asks its parent for colours at every paint: an edit with
// WM_CTLCOLOREDIT, a push button with WM_CTLCOLORBTN, a check box (drawn on the dialog's
// background) and a static control with WM_CTLCOLORSTATIC, a dialog's background with
// WM_CTLCOLORDLG; a parent that gives no brush gets the classic colouring. Changing a control's
// text or state invalidates it; the loop paints it when idle, UpdateWindow at once.
BOOL InvalidateRect(HWND wnd, RECT const* rect, BOOL erase);
BOOL UpdateWindow(HWND wnd);  // erases and paints what is invalid, and presents it, at once
HDC GetDC(HWND wnd);
// What was drawn with the context reaches the display with the window's next present.
int ReleaseDC(HWND wnd, HDC dc);
HDC BeginPaint(HWND wnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND wnd, PAINTSTRUCT const* paint);

// Menus, icons, metrics, strings, time. A WS_SYSMENU window's system menu holds
// "&Fermer\tAlt+F4" (SC_CLOSE); it opens on Alt+Space (at the top-left, first entry selected) and
// on a right click on the window's own background (at the point), as a popup surface of its own
// that may reach beyond the window (the window's pixels are left as they are); a choice sends
// WM_SYSCOMMAND with the entry's id.
HMENU GetSystemMenu(HWND wnd, BOOL revert);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, char const* text);
HICON LoadIconA(int resourceId);  // shared: the same handle for the same resource
int GetSystemMetrics(int index);
int LoadStringA(UINT id, char* buffer, int size);
void Sleep(DWORD milliseconds);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

namespace platform::user {

// The display that windows live on; set before the first window is made.
void set_backend(Backend* backend);
Backend& backend();

// Thrown out of Sleep or UpdateWindow (out of the program's handler that holds the thread) when
// the desktop asked to close an enabled top-level window meanwhile: the program ends at once
// instead of when the handler would have returned. Every modal dialog that it passes on its way
// out ends and is destroyed as on a normal close; run_application catches it and ends the program
// as usual. The program's own code needs to do nothing but release what it holds in destructors.
struct ClosedDuringHold {};

// Creates a dialog from a template, runs WM_INITDIALOG (with `param`), shows it and runs its modal
// loop until EndDialog; destroys it and returns the result (-1 when the template is missing).
// The owner is disabled while the dialog runs.
//
// Creation: the dialog font is the template's (DS_SETFONT; lfHeight = -points * 96 / 72), else
// the stock GUI font. Every size is in logical pixels, whatever the display's scale, which only
// sets how many device pixels the backing store has. Dialog units become pixels from its base
// units (average width of a..z, A..Z and cell height): x * base_x / 4 and y * base_y / 8, each
// value rounded to the nearest pixel. Controls are made in template order and each is sent
// WM_SETFONT with the dialog font. The first tab stop is WM_INITDIALOG's wParam; a TRUE result
// puts the focus on it.
// The loop: the layer's timers that are due run (the caret's blink), every invalid window is
// painted and presented; then the next event of the display, waited for no longer than the next
// timer, becomes messages. The pointer is an I-beam over edits, the arrow elsewhere. Keyboard
// messages go to the message filter first (set_message_filter), key presses then to the dialog
// manager (Tab, Shift+Tab, Enter, Escape, Space on a button, F1 -> WM_COMMAND ID_HELP, and the
// arrows: Up and Left to the previous visible, enabled control of the focused control's group,
// Down and Right to the next, round within the group, unless the control's WM_GETDLGCODE answer
// holds DLGC_WANTARROWS, as an edit's does; a group runs from a WS_GROUP control, or the first
// one, to the next WS_GROUP control), then to the focused control (WM_KEYDOWN, or WM_SYSKEYDOWN
// with Alt: Alt+F4 and Alt+Space become WM_SYSCOMMAND SC_CLOSE and SC_KEYMENU). Typed text arrives
// as one WM_CHAR per Unicode code point. Mouse input goes to the window holding the left button,
// else to the enabled, visible child under the point (static controls let it through to the
// dialog). A disabled top-level window drops all input and its close requests.
INT_PTR dialog_box(int templateId, HWND owner, WNDPROC proc, LPARAM param);

// An application framework's look at keyboard input before the dialog manager: every
// WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP and WM_CHAR that the layer is about to deliver,
// addressed to the focused window, goes to the filter first; true when the filter took it (it is
// then delivered no further). One filter; null removes it.
using MessageFilter = bool (*)(MSG const& message);
void set_message_filter(MessageFilter filter);
bool is_menu(HMENU menu);
// Called with each window just before it is destroyed (its children first); one observer.
void set_destroy_observer(void (*observer)(HWND));
// Destroys every window still alive (a program that ends leaves none).
void destroy_remaining_windows();
// Destroys the icons that LoadIconA shares; they live until the program ends.
void release_shared_icons();

}  // namespace platform::user
