// Icons from resources, the window's big and small icons on the display, and the minimised
// window: a 36 x 36 client area painted like any other, then the full area again on restore.
#include "platform/testing/inspection.h"
#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

// Checks icon handles, the images that the display receives for a window, and the painting of a
// minimised dialog. The minimise tests share a fixture whose dialog draws its own icon while
// iconic, so that single pixels can be compared. Changes asked for through the display are checked
// in the following step, whereas messages sent directly take effect before the call returns.
constexpr int kBox = 100;
// The colour expected where the test icon is opaque; the checks tell it from the button face
// colour around it.
constexpr COLORREF kIconGreen = RGB(0, 128, 0);

int IconDialog() {
    static int const id = Register(Dialog("Icon", 160, 80, {Edit(kBox, 5, 5, 40, 14)}));
    return id;
}

using IconTest = UserTest;

TEST_F(IconTest, LoadIconSharesOneIconPerResource) {
    HICON const icon = LoadIconA(kTestIcon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(kTestIcon), icon);
    // A shared icon belongs to its resource and not to the caller, so loading it must not raise
    // the count of live icons and nothing has to destroy it.
    EXPECT_EQ(platform::user::live_counts().icons, counts_at_start.icons);
    EXPECT_EQ(LoadIconA(4242), nullptr);
}

TEST_F(IconTest, SetIconGivesTheDisplayTheBigAndSmallImages) {
    TestDialog dialog(IconDialog());
    Run(dialog, {[&] {
            HICON const icon = LoadIconA(kTestIcon);
            // WM_SETICON gives back the icon it replaces. The big and small slots are separate, so
            // the first message for each gives 0, and only the repeated ICON_BIG finds an earlier
            // handle.
            EXPECT_EQ(
                SendMessageA(dialog.hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)), 0);
            EXPECT_EQ(
                SendMessageA(dialog.hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)),
                0);
            EXPECT_EQ(
                SendMessageA(dialog.hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)),
                reinterpret_cast<LRESULT>(icon))
                << "gives the previous one";
            auto const* surface = display.surface(platform::user::surface_of(dialog.hwnd));
            // One handle serves both slots, yet the display gets an image of the size that each
            // slot calls for.
            EXPECT_EQ(surface->big_icon.width, 32);
            EXPECT_EQ(surface->big_icon.height, 32);
            EXPECT_EQ(surface->small_icon.width, 16);
            EndDialog(dialog.hwnd, IDOK);
        }});
}

TEST_F(IconTest, SystemMetricsOfIcons) {
    struct Metric {
        int index;
        int value;
    };
    for (Metric const m :
         {Metric{SM_CXICON, 32}, Metric{SM_CYICON, 32}, Metric{SM_CXSMICON, 16},
          Metric{SM_CYSMICON, 16}, Metric{SM_CXSCREEN, 1024}, Metric{SM_CYSCREEN, 768}}) {
        EXPECT_EQ(GetSystemMetrics(m.index), m.value) << "metric " << m.index;
    }
}

// A dialog that draws its icon centred while minimised, as a program's OnPaint does.
class MinimiseTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        dialog_.answer = [](HWND wnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // Other messages, and painting at full size, are left to the usual handling.
            if (message != WM_PAINT || !IsIconic(wnd)) {
                return std::nullopt;
            }
            PAINTSTRUCT ps;
            // BeginPaint validates the update region. Without it the window would stay invalid and
            // WM_PAINT would keep coming.
            HDC const dc = BeginPaint(wnd, &ps);
            SendMessageA(wnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            RECT client{};
            GetClientRect(wnd, &client);
            // In a client area of 36 with an icon of 32 this is (36 - 32 + 1) / 2 = 2 in integer
            // division, so the icon covers pixels 2 to 33 on both axes.
            DrawIcon(dc, (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2,
                     (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2, LoadIconA(kTestIcon));
            EndPaint(wnd, &ps);
            return 0;
        };
    }
    // Looked up on every call, because the dialog's window exists only while Run is going on.
    platform::SurfaceId Surface() const { return platform::user::surface_of(dialog_.hwnd); }
    // An edit asks its parent for colours when it paints, with its own handle in lParam, so this
    // count tells how often the box was drawn. It needs the live window for GetDlgItem and is
    // therefore called from steps.
    int BoxRequests() const {
        int n = 0;
        for (Message const& m : dialog_.Received(WM_CTLCOLOREDIT)) {
            n += reinterpret_cast<HWND>(m.lParam) == GetDlgItem(dialog_.hwnd, kBox) ? 1 : 0;
        }
        return n;
    }

    TestDialog dialog_{IconDialog()};
};

TEST_F(MinimiseTest, MinimisedWindowPaintsItsIconInA36PixelTile) {
    int requests_before = 0;
    Run(dialog_, {[&] {
                      // Taken just before minimising, so the later checks count only requests made
                      // since then.
                      requests_before = BoxRequests();
                      display.minimise(Surface());
                  },
                  [&] {
                      EXPECT_TRUE(IsIconic(dialog_.hwnd));
                      RECT client{};
                      GetClientRect(dialog_.hwnd, &client);
                      EXPECT_EQ(client, (RECT{0, 0, 36, 36}));
                      // Drawn at (2, 2): the icon's transparent corner shows the background.
                      EXPECT_EQ(display.pixel(Surface(), 2, 2), GetSysColor(COLOR_BTNFACE));
                      EXPECT_EQ(display.pixel(Surface(), 3, 3), kIconGreen);
                      // 33 is the last pixel of the icon and 34 the first one outside it, which
                      // pins down both its position and its size.
                      EXPECT_EQ(display.pixel(Surface(), 33, 33), kIconGreen);
                      EXPECT_EQ(display.pixel(Surface(), 34, 34), GetSysColor(COLOR_BTNFACE));
                      EXPECT_FALSE(dialog_.Received(WM_ICONERASEBKGND).empty());
                      EXPECT_EQ(BoxRequests(), requests_before) << "controls are hidden";
                      display.restore(Surface());
                  },
                  [&] {
                      EXPECT_FALSE(IsIconic(dialog_.hwnd));
                      RECT client{};
                      GetClientRect(dialog_.hwnd, &client);
                      EXPECT_GT(client.right, 36);
                      // Exactly one more request: the box was not drawn while minimised and is
                      // drawn once for the restored window.
                      EXPECT_EQ(BoxRequests(), requests_before + 1) << "repainted on restore";
                      EXPECT_EQ(display.pixel(Surface(), 3, 3), GetSysColor(COLOR_BTNFACE));
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
}

TEST_F(MinimiseTest, TheSystemCommandsMinimiseAndRestore) {
    Run(dialog_, {[&] {
            // SendMessageA returns after the command was handled, so one step can check both
            // directions. The window's state and the display's must agree each time.
            SendMessageA(dialog_.hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            EXPECT_TRUE(IsIconic(dialog_.hwnd));
            EXPECT_TRUE(display.surface(Surface())->iconic);
            SendMessageA(dialog_.hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
            EXPECT_FALSE(IsIconic(dialog_.hwnd));
            EXPECT_FALSE(display.surface(Surface())->iconic);
            EndDialog(dialog_.hwnd, IDOK);
        }});
}

TEST_F(MinimiseTest, WithoutAnIconTheDragIconBecomesTheDisplaysIcon) {
    // Replaces the handler from SetUp, so this dialog no longer paints its own icon and answers
    // only the query for a drag icon.
    dialog_.answer = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_QUERYDRAGICON) {
            return reinterpret_cast<LRESULT>(LoadIconA(kTestIcon));
        }
        return std::nullopt;
    };
    Run(dialog_, {[&] {
                      // No icon has been set, so the display has none until minimising makes the
                      // window ask for one, once.
                      EXPECT_EQ(display.surface(Surface())->big_icon.width, 0);
                      display.minimise(Surface());
                  },
                  [&] {
                      EXPECT_EQ(dialog_.Received(WM_QUERYDRAGICON).size(), 1u);
                      EXPECT_EQ(display.surface(Surface())->big_icon.width, 32);
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
}

}  // namespace
}  // namespace test
