/*
 * Builds the table behind the stale handle tests: each row pairs a name with a lambda that makes
 * one call on the handle it is given and compares the result with the value that call returns on
 * refusal. Callers run the lambdas later, with handles of their own, so nothing is called while
 * the table is built. The control id is captured by value and the dialog runner is moved into the
 * last row, which lets the table outlive the arguments.
 */
#include "tests/platform/user/stale_handle_calls.h"
#include "platform/testing/inspection.h"

namespace test {

// The names end up as suffixes of parameterized test names, so they must be unique and hold only
// letters, digits and underscores. That is why the second SendMessageA row has a suffix of its
// own.
std::vector<StaleHandleCall> StaleHandleCalls(int control,
                                              std::function<bool(HWND)> runs_owned_dialog) {
    return {

        {"SendMessageA", [](HWND w) { return SendMessageA(w, WM_GETTEXTLENGTH, 0, 0) == 0; }},
        {"SendMessageA_settext",
         [](HWND w) { return SendMessageA(w, WM_SETTEXT, 0, LPARAM("64")) == 0; }},
        {"DefWindowProcA", [](HWND w) { return DefWindowProcA(w, WM_GETTEXTLENGTH, 0, 0) == 0; }},
        {"DefDlgProcA", [](HWND w) { return DefDlgProcA(w, WM_ERASEBKGND, 0, 0) == 0; }},
        {"IsWindow", [](HWND w) { return IsWindow(w) == FALSE; }},
        {"DestroyWindow", [](HWND w) { return DestroyWindow(w) == FALSE; }},
        {"GetDlgItem", [control](HWND w) { return GetDlgItem(w, control) == nullptr; }},
        {"GetDlgCtrlID", [](HWND w) { return GetDlgCtrlID(w) == 0; }},
        {"GetParent", [](HWND w) { return GetParent(w) == nullptr; }},
        {"SetWindowTextA", [](HWND w) { return SetWindowTextA(w, "x") == FALSE; }},
        {"GetWindowTextA",
         [](HWND w) {
             char buffer[8] = "keep";
             return GetWindowTextA(w, buffer, sizeof buffer) == 0;
         }},
        {"GetWindowTextLengthA", [](HWND w) { return GetWindowTextLengthA(w) == 0; }},
        {"GetClientRect",
         [](HWND w) {
             RECT r{};
             return GetClientRect(w, &r) == FALSE;
         }},
        {"GetWindowRect",
         [](HWND w) {
             RECT r{};
             return GetWindowRect(w, &r) == FALSE;
         }},
        {"IsIconic", [](HWND w) { return IsIconic(w) == FALSE; }},
        {"IsWindowVisible", [](HWND w) { return IsWindowVisible(w) == FALSE; }},
        {"ShowWindow", [](HWND w) { return ShowWindow(w, SW_MINIMIZE) == FALSE; }},
        {"EnableWindow", [](HWND w) { return EnableWindow(w, FALSE) == FALSE; }},
        {"IsWindowEnabled", [](HWND w) { return IsWindowEnabled(w) == FALSE; }},
        {"IsDlgButtonChecked", [control](HWND w) { return IsDlgButtonChecked(w, control) == 0; }},
        {"CheckDlgButton",
         [control](HWND w) { return CheckDlgButton(w, control, BST_CHECKED) == FALSE; }},
        {"EndDialog", [](HWND w) { return EndDialog(w, IDOK) == FALSE; }},
        {"SetFocus",
         [](HWND w) {
             // A null return alone proves little, because SetFocus also returns null when no
             // window had the focus before. Comparing the focus before and after shows that the
             // refused call moved nothing. Null is a valid argument here: it takes the focus away
             // from every window.
             HWND const before = GetFocus();
             return SetFocus(w) == nullptr && GetFocus() == before;
         },
         true},
        {"InvalidateRect", [](HWND w) { return InvalidateRect(w, nullptr, TRUE) == FALSE; }},
        {"UpdateWindow", [](HWND w) { return UpdateWindow(w) == FALSE; }},
        {"GetDC", [](HWND w) { return GetDC(w) == nullptr; }},
        {"ReleaseDC", [](HWND w) { return ReleaseDC(w, nullptr) == 0; }},
        {"BeginPaint",
         [](HWND w) {
             PAINTSTRUCT ps;
             return BeginPaint(w, &ps) == nullptr;
         }},
        {"EndPaint",
         [](HWND w) {
             PAINTSTRUCT ps;
             return EndPaint(w, &ps) == FALSE;
         }},
        {"GetSystemMenu", [](HWND w) { return GetSystemMenu(w, FALSE) == nullptr; }},
        {"AppendMenuA",
         [](HWND w) {
             // The window handle is tested through two calls: GetSystemMenu gives null for a
             // refused window, and AppendMenuA must then return FALSE for that null menu.
             return AppendMenuA(GetSystemMenu(w, FALSE), MF_STRING, 0x10, "x") == FALSE;
         }},
        {"surface_of",
         [](HWND w) { return platform::user::surface_of(w) == platform::kNoSurface; }},
        {"dialog_box_owner", std::move(runs_owned_dialog), true},
    };
}

}  // namespace test
