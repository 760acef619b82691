// Handles of windows and menus that are gone, or that were never window handles, are refused by
// every call of the window services.
#include <functional>

#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

constexpr int kBox = 100;

int HandleDialog() {
    static int const id = Register(Dialog("Handles", 100, 40, {Edit(kBox, 5, 5, 40, 14)}));
    return id;
}

struct Call {
    char const* name;
    std::function<bool(HWND)> refused;  // makes the call, true when it was refused
    bool takes_null = false;            // null is a valid argument of the call
};

Call const kCalls[] = {
    {"SendMessageA", [](HWND w) { return SendMessageA(w, WM_GETTEXTLENGTH, 0, 0) == 0; }},
    {"PostMessageA", [](HWND w) { return PostMessageA(w, WM_CLOSE, 0, 0) == FALSE; }},
    {"DefWindowProcA", [](HWND w) { return DefWindowProcA(w, WM_GETTEXTLENGTH, 0, 0) == 0; }},
    {"DefDlgProcA", [](HWND w) { return DefDlgProcA(w, WM_ERASEBKGND, 0, 0) == 0; }},
    {"IsWindow", [](HWND w) { return IsWindow(w) == FALSE; }},
    {"DestroyWindow", [](HWND w) { return DestroyWindow(w) == FALSE; }},
    {"GetDlgItem", [](HWND w) { return GetDlgItem(w, kBox) == nullptr; }},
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
    {"IsDlgButtonChecked", [](HWND w) { return IsDlgButtonChecked(w, kBox) == 0; }},
    {"CheckDlgButton", [](HWND w) { return CheckDlgButton(w, kBox, BST_CHECKED) == FALSE; }},
    {"EndDialog", [](HWND w) { return EndDialog(w, IDOK) == FALSE; }},
    {"SetFocus",
     [](HWND w) {
         HWND const before = GetFocus();
         return SetFocus(w) == nullptr && GetFocus() == before;
     },
     true},
    {"InvalidateRect", [](HWND w) { return InvalidateRect(w, nullptr, TRUE) == FALSE; }},
    {"UpdateWindow", [](HWND w) { return UpdateWindow(w) == FALSE; }},
    {"GetDC", [](HWND w) { return GetDC(w) == nullptr; }},
    {"BeginPaint",
     [](HWND w) {
         PAINTSTRUCT ps;
         return BeginPaint(w, &ps) == nullptr;
     }},
    {"GetSystemMenu", [](HWND w) { return GetSystemMenu(w, FALSE) == nullptr; }},
    {"surface_of", [](HWND w) { return platform::user::surface_of(w) == platform::kNoSurface; }},
    {"window_data",
     [](HWND w) {
         platform::user::set_window_data(w, 7);
         return platform::user::window_data(w) == 0;
     }},
    {"dialog_box_owner",
     [](HWND w) {
         // A refused owner is no owner: the dialog still runs, owned by nobody.
         TestDialog dialog(HandleDialog());
         dialog.answer = [](HWND wnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
             if (message == WM_INITDIALOG) {
                 EXPECT_EQ(GetParent(wnd), nullptr);
                 EndDialog(wnd, 4);
             }
             return std::nullopt;
         };
         return dialog.Run(w) == 4;
     },
     true},
};

struct Stale {
    HWND dialog = nullptr;
    HWND control = nullptr;
    HMENU menu = nullptr;
};

class StaleHandles : public UserTest {
protected:
    // Handles of a dialog that has ended, and of a second one alive in the same slots.
    void RunStaleThenCheckWhileAnotherLives(std::function<void(Stale const&, HWND live)> check) {
        Stale stale;
        TestDialog first(HandleDialog());
        Run(first, {[&] {
                stale = {first.hwnd, GetDlgItem(first.hwnd, kBox),
                         GetSystemMenu(first.hwnd, FALSE)};
                EndDialog(first.hwnd, IDOK);
            }});
        TestDialog second(HandleDialog());
        Run(second, {[&] {
                check(stale, second.hwnd);
                EndDialog(second.hwnd, IDOK);
            }});
    }
};

class StaleHandleTest : public StaleHandles, public ::testing::WithParamInterface<Call> {};

TEST_P(StaleHandleTest, IsRefused) {
    RunStaleThenCheckWhileAnotherLives([](Stale const& stale, HWND live) {
        ASSERT_TRUE(IsWindow(live));
        for (HWND const wnd : {stale.dialog, stale.control}) {
            EXPECT_TRUE(GetParam().refused(wnd)) << "stale handle";
        }
        if (!GetParam().takes_null) {
            EXPECT_TRUE(GetParam().refused(nullptr)) << "null handle";
        }
        // Handles of other kinds, and a value never issued.
        EXPECT_TRUE(GetParam().refused(reinterpret_cast<HWND>(stale.menu))) << "menu handle";
        EXPECT_TRUE(GetParam().refused(reinterpret_cast<HWND>(LoadIconA(kTestIcon))))
            << "icon handle";
        EXPECT_TRUE(GetParam().refused(reinterpret_cast<HWND>(std::uintptr_t{0x7FFF0001})))
            << "made-up handle";
        EXPECT_TRUE(IsWindow(live)) << "the live dialog is untouched";
    });
}

INSTANTIATE_TEST_SUITE_P(Calls, StaleHandleTest, ::testing::ValuesIn(kCalls),
                         [](auto const& info) { return std::string(info.param.name); });

using StaleMenuTest = StaleHandles;

TEST_F(StaleMenuTest, MenuCallsRefuseStaleMenus) {
    RunStaleThenCheckWhileAnotherLives([](Stale const& stale, HWND live) {
        HMENU const live_menu = GetSystemMenu(live, FALSE);
        ASSERT_NE(live_menu, nullptr);
        EXPECT_FALSE(platform::user::is_menu(stale.menu));
        EXPECT_FALSE(AppendMenuA(stale.menu, MF_STRING, 1, "x"));
        EXPECT_FALSE(AppendMenuA(reinterpret_cast<HMENU>(live), MF_STRING, 1, "x"));
        EXPECT_TRUE(platform::user::is_menu(live_menu));
    });
}

TEST_F(StaleMenuTest, ReleaseDCRefusesAContextTwice) {
    RunStaleThenCheckWhileAnotherLives([](Stale const&, HWND live) {
        HDC const dc = GetDC(live);
        EXPECT_EQ(ReleaseDC(live, dc), 1);
        EXPECT_EQ(ReleaseDC(live, dc), 0);
        PAINTSTRUCT ps{};
        ps.hdc = dc;
        EXPECT_FALSE(EndPaint(live, &ps));
    });
}

}  // namespace
}  // namespace test
