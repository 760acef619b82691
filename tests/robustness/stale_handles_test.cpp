// Handles of the program's windows that are gone (the board, a box, a button, the About box and
// its button, from a run that has ended) are refused by every window service, while the next run
// of the program has windows in the same slots; and after the program has ended.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "resources/resource.h"
#include "tests/robustness/invariants.h"
#include "tests/window/program_fixture.h"

namespace robustness {
namespace {

struct Call {
    char const* name;
    std::function<bool(HWND)> refused;  // makes the call, true when it was refused
};

LRESULT EndAtOnce(HWND wnd, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        EXPECT_EQ(GetParent(wnd), nullptr) << "a refused owner is no owner";
        EndDialog(wnd, 9);
        return TRUE;
    }
    return 0;
}

Call const kCalls[] = {
    {"SendMessageA", [](HWND w) { return SendMessageA(w, WM_GETTEXTLENGTH, 0, 0) == 0; }},
    {"SendMessageA_settext",
     [](HWND w) { return SendMessageA(w, WM_SETTEXT, 0, LPARAM("64")) == 0; }},
    {"PostMessageA", [](HWND w) { return PostMessageA(w, WM_CLOSE, 0, 0) == FALSE; }},
    {"DefWindowProcA", [](HWND w) { return DefWindowProcA(w, WM_GETTEXTLENGTH, 0, 0) == 0; }},
    {"DefDlgProcA", [](HWND w) { return DefDlgProcA(w, WM_CLOSE, 0, 0) == 0; }},
    {"IsWindow", [](HWND w) { return IsWindow(w) == FALSE; }},
    {"DestroyWindow", [](HWND w) { return DestroyWindow(w) == FALSE; }},
    {"GetDlgItem", [](HWND w) { return GetDlgItem(w, SquareBoxId(37)) == nullptr; }},
    {"GetDlgCtrlID", [](HWND w) { return GetDlgCtrlID(w) == 0; }},
    {"GetParent", [](HWND w) { return GetParent(w) == nullptr; }},
    {"SetWindowTextA", [](HWND w) { return SetWindowTextA(w, "12") == FALSE; }},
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
    {"IsDlgButtonChecked", [](HWND w) { return IsDlgButtonChecked(w, IDC_LIVE_DISPLAY) == 0; }},
    {"CheckDlgButton",
     [](HWND w) { return CheckDlgButton(w, IDC_LIVE_DISPLAY, BST_CHECKED) == FALSE; }},
    {"EndDialog", [](HWND w) { return EndDialog(w, IDOK) == FALSE; }},
    {"SetFocus",
     [](HWND w) {
         HWND const before = GetFocus();
         return SetFocus(w) == nullptr && GetFocus() == before;
     }},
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
         return AppendMenuA(GetSystemMenu(w, FALSE), MF_STRING, IDM_ABOUTBOX, "x") == FALSE;
     }},
    {"surface_of", [](HWND w) { return platform::user::surface_of(w) == platform::kNoSurface; }},
    {"window_data",
     [](HWND w) {
         platform::user::set_window_data(w, 7);
         return platform::user::window_data(w) == 0;
     }},
    {"dialog_box_owner",
     [](HWND w) { return platform::user::dialog_box(IDD_TOUR_DIALOG, w, EndAtOnce, 0) == 9; }},
};

// The program's windows from a run that has ended.
struct Gone {
    char const* name;
    HWND wnd = nullptr;
};

void PrintTo(Call const& call, std::ostream* out) {
    *out << call.name;
}

class StaleHandleTest : public ProgramTest, public ::testing::WithParamInterface<Call> {
protected:
    std::vector<Gone> RunOnceAndKeepHandles() {
        std::vector<Gone> gone;
        Run({[&] {
                 gone = {{"board", DialogWindow()},
                         {"box", Control(SquareBoxId(37))},
                         {"button", Control(IDC_START)},
                         {"check box", Control(IDC_LIVE_DISPLAY)}};
                 ChooseAboutFromSystemMenu();
             },
             [&] {
                 HWND const about = GetActiveWindow();
                 gone.push_back({"About box", about});
                 gone.push_back({"About button", GetDlgItem(about, IDOK)});
                 display.key(VK_ESCAPE);
             }});
        return gone;
    }

    void ExpectRefused(std::vector<Gone> const& gone) {
        for (Gone const& g : gone) {
            EXPECT_TRUE(GetParam().refused(g.wnd)) << g.name;
        }
    }
};

TEST_P(StaleHandleTest, IsRefusedWhileTheNextRunHasWindowsInTheirSlots) {
    std::vector<Gone> const gone = RunOnceAndKeepHandles();
    ASSERT_EQ(gone.size(), 6u);
    platform::user::LiveCounts counts;
    Run({[&] {
             ClickBox(37);
             counts = platform::user::live_counts();
             ASSERT_EQ(counts.windows, countsAtStart.windows + 69);
             ExpectRefused(gone);
         },
         [&] {
             // The live program is untouched: its windows, texts and state.
             EXPECT_EQ(platform::user::live_counts(), counts);
             EXPECT_EQ(BoxText(37), "1");
             EXPECT_EQ(IsDlgButtonChecked(DialogWindow(), IDC_LIVE_DISPLAY), 0u);
             EXPECT_EQ(GetFocus(), Control(SquareBoxId(37)));
             EXPECT_TRUE(IsWindowEnabled(DialogWindow()));
             EXPECT_FALSE(IsIconic(DialogWindow()));
             EXPECT_EQ(display.surfaces().size(), 1u);
             Invariants const invariants(display, countsAtStart);
             std::optional<Failure> const failure = invariants.WhileRunning({});
             EXPECT_FALSE(failure) << failure->check << ": " << failure->detail;
         }});
    EXPECT_EQ(platform::user::live_counts(), countsAtStart);
}

TEST_P(StaleHandleTest, IsRefusedAfterTheProgramHasEnded) {
    std::vector<Gone> const gone = RunOnceAndKeepHandles();
    ExpectRefused(gone);
    EXPECT_EQ(platform::user::live_counts(), countsAtStart);
}

INSTANTIATE_TEST_SUITE_P(Calls, StaleHandleTest, ::testing::ValuesIn(kCalls),
                         [](auto const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace robustness
