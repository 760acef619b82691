// The system menu: the system's own entry, entries appended at the end, opening on Alt+Space and
// on a right click on the dialog's background, choosing and cancelling.
#include <optional>

#include "platform/testing/inspection.h"
#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

constexpr int kBox = 100;
// The low four bits are zero because the system uses those bits of a WM_SYSCOMMAND parameter
// itself. An id such as 0x0011 could not be told apart reliably.
constexpr UINT kAbout = 0x0010;
constexpr COLORREF kGreen = RGB(0, 160, 0);

int MenuDialog() {
    static int const id = Register(Dialog("Menu", 200, 120, {Edit(kBox, 5, 5, 40, 14)}));
    return id;
}

// A dialog that appends a separator and an entry to its system menu, and paints its background
// green so the popup stands out.
class MenuTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        green_ = CreateSolidBrush(kGreen);
        // Both additions happen on WM_INITDIALOG, before any scripted step needs the menu. That
        // message still falls through to nullopt, so the dialog's usual handling follows, while
        // the background color message is answered with the brush. The handler uses the window it
        // is passed, not dialog_, so another TestDialog can borrow it.
        dialog_.answer = [this](HWND wnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_INITDIALOG) {
                HMENU const menu = GetSystemMenu(wnd, FALSE);
                EXPECT_NE(menu, nullptr);
                EXPECT_TRUE(AppendMenuA(menu, MF_SEPARATOR, 0, nullptr));
                EXPECT_TRUE(AppendMenuA(menu, MF_STRING, kAbout, "&A propos de Test..."));
            }
            if (message == WM_CTLCOLORDLG) {
                return reinterpret_cast<LRESULT>(green_);
            }
            return std::nullopt;
        };
    }
    void TearDown() override {
        // The brush is made after the base class takes its counts and deleted before the base
        // class compares them, so it exists only between the two.
        DeleteObject(green_);
        UserTest::TearDown();
    }

    // Gives the raw parameters in order of arrival. Opening by keyboard shows up here as
    // SC_KEYMENU ahead of the chosen entry, while opening by mouse adds nothing.
    std::vector<WPARAM> Commands() const {
        std::vector<WPARAM> ids;
        for (Message const& m : dialog_.Received(WM_SYSCOMMAND)) {
            ids.push_back(m.wParam);
        }
        return ids;
    }
    platform::SurfaceId Surface() const { return platform::user::surface_of(dialog_.hwnd); }
    // The open menu's own surface: the newest one, a popup owned by the dialog.
    platform::SurfaceId Popup() const {
        // Needs at least one surface, so it is meant for steps of a running dialog. With no menu
        // open the newest surface is the dialog itself, which fails the popup test and gives
        // kNoSurface.
        platform::SurfaceId const newest = display.surfaces().back();
        auto const* state = display.surface(newest);
        bool const popup = state->params.kind == platform::SurfaceKind::popup &&
                           state->params.owner == Surface() && state->visible;
        return popup ? newest : platform::kNoSurface;
    }

    TestDialog dialog_{MenuDialog()};
    HBRUSH green_ = nullptr;
};

TEST_F(MenuTest, SameMenuEachTimeAndOneMenuAlive) {
    Run(dialog_, {[&] {
            HMENU const menu = GetSystemMenu(dialog_.hwnd, FALSE);
            EXPECT_EQ(GetSystemMenu(dialog_.hwnd, FALSE), menu);
            // Two requests for the menu raise the count by one only, so the second returned the
            // existing menu and did not build another.
            EXPECT_EQ(platform::user::live_counts().menus, counts_at_start.menus + 1);
            // Controls have none.
            EXPECT_EQ(GetSystemMenu(GetDlgItem(dialog_.hwnd, kBox), FALSE), nullptr);
            EndDialog(dialog_.hwnd, IDOK);
        }});
}

struct Choice {
    char const* name;
    std::vector<UINT> keys;  // after Alt+Space
    std::vector<WPARAM> commands;
    INT_PTR result;  // 0: the dialog stays open
};

void PrintTo(Choice const& c, std::ostream* out) {
    *out << c.name;
}

class MenuKeysTest : public MenuTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(MenuKeysTest, AltSpaceOpensItAndTheKeysChoose) {
    // The second step closes a dialog that the keys left open, giving 0. When the keys choose the
    // close entry, the dialog ends by itself with IDCANCEL.
    INT_PTR const result = Run(dialog_, {[&] {
                                             display.key(VK_SPACE, platform::kAlt);
                                             for (UINT const key : GetParam().keys) {
                                                 display.key(key);
                                             }
                                         },
                                         [&] { EndDialog(dialog_.hwnd, 0); }});
    // Alt+Space itself sends SC_KEYMENU, so each expectation starts with it. The letter A gives
    // SC_KEYMENU then kAbout, while Escape leaves SC_KEYMENU alone.
    std::vector<WPARAM> expected{SC_KEYMENU};
    expected.insert(expected.end(), GetParam().commands.begin(), GetParam().commands.end());
    EXPECT_EQ(Commands(), expected);
    EXPECT_EQ(result, GetParam().result);
}

// The menu holds three lines: close, separator, appended entry. Opened by keyboard it starts on
// close, so Down passes over the separator to the appended entry, and Up wraps from the first line
// to the last, which is the same entry.
Choice const kChoices[] = {
    {"letter_of_the_appended_entry", {'A'}, {kAbout}, 0},
    {"down_skips_the_separator", {VK_DOWN, VK_RETURN}, {kAbout}, 0},
    {"up_wraps_to_the_last", {VK_UP, VK_RETURN}, {kAbout}, 0},
    {"enter_on_the_first_entry_closes", {VK_RETURN}, {SC_CLOSE}, IDCANCEL},
    {"letter_of_close", {'F'}, {SC_CLOSE}, IDCANCEL},
    {"escape_chooses_nothing", {VK_ESCAPE}, {}, 0},
};

INSTANTIATE_TEST_SUITE_P(Keys, MenuKeysTest, ::testing::ValuesIn(kChoices),
                         [](auto const& info) { return std::string(info.param.name); });

// The desktop's context-menu keys open the same menu at the same place as Alt+Space, from the
// focused edit as from the dialog itself; the key with Ctrl or Alt opens nothing.
TEST_F(MenuTest, ContextMenuKeysOpenItAsAltSpaceDoes) {
    struct Opener {
        char const* name;
        UINT key;
        unsigned modifiers;
        bool from_edit;
        bool opens;
    };
    // The Alt+Space row must stay first: its popup becomes the reference that the later rows are
    // compared with.
    Opener const openers[] = {
        {"alt_space", VK_SPACE, platform::kAlt, true, true},
        {"shift_f10", VK_F10, platform::kShift, true, true},
        {"menu_key", VK_APPS, 0, true, true},
        {"shift_f10_on_the_dialog", VK_F10, platform::kShift, false, true},
        {"menu_key_on_the_dialog", VK_APPS, 0, false, true},
        {"ctrl_shift_f10", VK_F10, platform::kShift | platform::kControl, true, false},
        {"f10_alone", VK_F10, 0, true, false},
        {"alt_menu_key", VK_APPS, platform::kAlt, true, false},
    };
    struct Look {
        std::vector<unsigned char> pixels;
        POINT position{};
        bool operator==(Look const&) const = default;
    };
    std::optional<Look> alt_space_look;
    for (Opener const& o : openers) {
        // A new dialog for each opener starts with an empty log and a new system menu, so commands
        // and entries do not pile up between rounds. The borrowed handler still paints with the
        // fixture's brush.
        TestDialog d(MenuDialog());
        d.answer = dialog_.answer;
        std::optional<Look> look;
        Run(d, {[&] {
                    if (!o.from_edit) {
                        // Without this call the focus stays on the edit, the dialog's only
                        // control, so the key goes there first.
                        SetFocus(d.hwnd);
                    }
                    display.key(o.key, o.modifiers);
                },
                [&] {
                    // Popup() cannot be used here because it looks for a popup owned by dialog_,
                    // not by this round's dialog. If none is found, look stays empty, and that is
                    // what the openers expected to do nothing are checked for.
                    platform::SurfaceId const newest = display.surfaces().back();
                    auto const* state = display.surface(newest);
                    if (state->params.kind == platform::SurfaceKind::popup &&
                        state->params.owner == platform::user::surface_of(d.hwnd)) {
                        look = Look{display.png(newest), state->position};
                    }
                    // With the menu open this chooses the appended entry and closes the popup.
                    // With no menu it must cause no system command at all.
                    display.key('A');
                },
                [&] { EndDialog(d.hwnd, 0); }});
        std::vector<WPARAM> commands;
        for (Message const& m : d.Received(WM_SYSCOMMAND)) {
            commands.push_back(m.wParam);
        }
        if (!o.opens) {
            EXPECT_TRUE(commands.empty()) << o.name;
            EXPECT_FALSE(look) << o.name;
            continue;
        }
        // The context-menu keys are expected to send the same SC_KEYMENU as Alt+Space, followed by
        // the entry chosen with the letter.
        EXPECT_EQ(commands, (std::vector<WPARAM>{SC_KEYMENU, kAbout})) << o.name;
        ASSERT_TRUE(look) << o.name << ": no popup menu";
        if (!alt_space_look) {
            alt_space_look = look;
        }
        EXPECT_TRUE(look == alt_space_look) << o.name << ": the same menu at the same place";
    }
}

TEST_F(MenuTest, RightClickOnTheBackgroundOpensItAtThePointAsAPopupOfItsOwn) {
    constexpr int kX = 100;
    constexpr int kY = 60;
    std::vector<unsigned char> board;
    Run(dialog_, {[&] {
                      // Taken before the menu opens, this picture is compared twice: while the
                      // popup is up, to show that it is not drawn into the dialog, and after it
                      // has gone.
                      board = display.png(Surface());
                      display.click(Surface(), kX, kY, platform::MouseButton::right);
                  },
                  [&] {
                      ASSERT_NE(Popup(), platform::kNoSurface);
                      EXPECT_EQ(display.surface(Popup())->position, (POINT{kX, kY}));
                      EXPECT_NE(display.active(), Popup()) << "the dialog keeps the focus";
                      // The point (10, 8) of the popup lies in its first entry. A menu opened by
                      // mouse starts with nothing selected, so the plain face color is expected
                      // until the pointer moves there.
                      EXPECT_EQ(display.pixel(Popup(), 10, 8), GetSysColor(COLOR_BTNFACE));
                      EXPECT_EQ(display.png(Surface()), board)
                          << "the dialog's pixels are untouched";
                      display.mouse_move(Popup(), 10, 8);
                  },
                  [&] {
                      EXPECT_EQ(display.pixel(Popup(), 10, 8), GetSysColor(COLOR_HIGHLIGHT))
                          << "the entry under the pointer is highlighted";
                      display.click(Popup(), 10, 8);
                  },
                  [&] {
                      EXPECT_EQ(display.surfaces().size(), 1u) << "the popup is gone";
                      EXPECT_EQ(display.png(Surface()), board);
                  }});
    // No step calls EndDialog: choosing the close entry is what ends this run. SC_KEYMENU is
    // absent because the menu was opened with the mouse.
    EXPECT_EQ(Commands(), std::vector<WPARAM>{SC_CLOSE});
}

TEST_F(MenuTest, NearTheCornerItOpensAtThePointAndReachesBeyondTheDialog) {
    Run(dialog_, {[&] {
                      RECT client{};
                      GetClientRect(dialog_.hwnd, &client);
                      // The click lands three pixels inside the bottom right corner, where no menu
                      // fits within the dialog. The popup must still start exactly there and not
                      // be moved back inside.
                      display.click(Surface(), client.right - 3, client.bottom - 3,
                                    platform::MouseButton::right);
                  },
                  [&] {
                      ASSERT_NE(Popup(), platform::kNoSurface);
                      RECT client{};
                      GetClientRect(dialog_.hwnd, &client);
                      EXPECT_EQ(display.surface(Popup())->position,
                                (POINT{client.right - 3, client.bottom - 3}));
                      display.key(VK_ESCAPE);
                  },
                  [&] { EndDialog(dialog_.hwnd, IDOK); }});
    // Escape closes the popup without a choice, so neither opening nor cancelling leaves a system
    // command in the log.
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuTest, AltSpaceOpensItAtTheTopLeftWithTheFirstEntrySelected) {
    Run(dialog_, {[&] { display.key(VK_SPACE, platform::kAlt); },
                  [&] {
                      ASSERT_NE(Popup(), platform::kNoSurface);
                      EXPECT_EQ(display.surface(Popup())->position, (POINT{0, 0}));
                      // Opened from the keyboard, the first entry is highlighted at once, whereas
                      // after a right click the same pixel keeps the face color until the pointer
                      // reaches it.
                      EXPECT_EQ(display.pixel(Popup(), 10, 8), GetSysColor(COLOR_HIGHLIGHT));
                      display.key(VK_ESCAPE);
                  },
                  [&] { EndDialog(dialog_.hwnd, IDOK); }});
}

// The press is given in the popup's own coordinates. The popup opens at (100, 60), so (-40, 200)
// there is (60, 260) from the dialog's origin, left of the popup's edge.
TEST_F(MenuTest, APressOutsideTheDisplayedPopupCancels) {
    // A popup holds the pointer: a press anywhere else reaches it outside its own area.
    Run(dialog_, {[&] { display.click(Surface(), 100, 60, platform::MouseButton::right); },
                  [&] { display.mouse_down(Popup(), -40, 200); },
                  [&] {
                      // One surface left means the popup is gone and the dialog survived the
                      // press.
                      EXPECT_EQ(display.surfaces().size(), 1u);
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuTest, AClickOutsideCancelsAndTheBackgroundComesBack) {
    constexpr int kX = 100;
    constexpr int kY = 60;
    INT_PTR const result =
        Run(dialog_, {[&] { display.click(Surface(), kX, kY, platform::MouseButton::right); },
                      [&] { display.click(Surface(), 5, 100); },
                      [&] {
                          // The menu opened at (100, 60), so this pixel at (110, 68) was under it,
                          // at the popup's (10, 8). Green shows that the dialog's background is
                          // visible there again.
                          EXPECT_EQ(display.pixel(Surface(), kX + 10, kY + 8), kGreen);
                          EndDialog(dialog_.hwnd, 3);
                      }});
    EXPECT_TRUE(Commands().empty());
    // The value 3 comes only from the last step, so the outside click did not close the dialog
    // itself.
    EXPECT_EQ(result, 3);
}

TEST_F(MenuTest, ARightClickOnAControlOpensNothing) {
    Run(dialog_, {[&] { Click(GetDlgItem(dialog_.hwnd, kBox), platform::MouseButton::right); },
                  [&] {
                      POINT const centre = Centre(GetDlgItem(dialog_.hwnd, kBox));
                      // White is the edit's own background. A menu drawn over the control would
                      // show another color beside its centre.
                      EXPECT_EQ(display.pixel(Surface(), centre.x + 8, centre.y),
                                RGB(255, 255, 255));
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuTest, RevertingGivesNoMenuAndTheNextOneHasOnlyTheSystemEntry) {
    Run(dialog_, {[&] {
            // Passing TRUE drops the changed menu and returns null. The next request with FALSE
            // makes a new one, without the separator and entry added during initialization.
            EXPECT_EQ(GetSystemMenu(dialog_.hwnd, TRUE), nullptr);
            EXPECT_NE(GetSystemMenu(dialog_.hwnd, FALSE), nullptr);
            display.key(VK_SPACE, platform::kAlt);
            display.key('A');  // no such entry any more
            display.key(VK_DOWN);
            // The unmatched letter leaves the menu open. Down has only the close entry to land on,
            // so Return chooses it, and that also ends the dialog without a call to EndDialog.
            display.key(VK_RETURN);
        }});
    EXPECT_EQ(Commands(), (std::vector<WPARAM>{SC_KEYMENU, SC_CLOSE}));
}

}  // namespace
}  // namespace test
