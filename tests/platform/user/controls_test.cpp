// The controls: typing into an edit within its width, push buttons that click on release inside,
// automatic check boxes, static text with its '&' prefix, and input to disabled or static ones.
#include <map>
#include <string>

#include "platform/testing/inspection.h"
#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

// One dialog holds all the controls under test, and each test drives it through steps given to
// Run: input sent in one step has its effect checked in a later one. Results come from three
// places: the text or state a control reports, the pixels of its rectangle on the dialog's
// surface, and the messages and notifications that the TestDialog recorded. That record outlives
// the dialog, so several tests read it after Run has returned. Text and pixels need the live
// windows and are read inside the steps.
constexpr int kBox = 100;
constexpr int kNarrow = 101;
constexpr int kScrolling = 102;
constexpr int kReadOnly = 103;
constexpr int kButton = 104;
constexpr int kCheck = 105;
constexpr int kDisabled = 106;
constexpr int kPrefix = 107;
constexpr int kPlain = 108;
constexpr int kNoPrefix = 109;

// The labels share one column and one size, so that pictures of them can be compared pixel by
// pixel. Static is given no id, so it is set afterwards; without it Item could not find the label.
platform::DialogItemTemplate Label(int id, std::string text, short y, DWORD style) {
    platform::DialogItemTemplate item = Static(std::move(text), 120, y, 40, 10, style);
    item.id = id;
    return item;
}

int ControlsDialog() {
    // kNarrow and kScrolling have the same size and are typed the same ten digits, so that the
    // effect of ES_AUTOHSCROLL shows in the difference between their texts.
    static int const id = Register(
        Dialog("Controls", 200, 120,
               {Edit(kBox, 5, 5, 60, 14), Edit(kNarrow, 5, 25, 20, 14),
                Edit(kScrolling, 30, 25, 20, 14, WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL),
                Edit(kReadOnly, 55, 25, 20, 14, WS_VISIBLE | WS_BORDER | ES_READONLY),
                Button(kButton, "Un", 5, 45, 40, 14), CheckBox(kCheck, "Case", 5, 65, 60, 14),
                Button(kDisabled, "Gris", 5, 85, 40, 14, WS_VISIBLE | WS_DISABLED),
                Label(kPrefix, "&Ab", 5, WS_VISIBLE | SS_LEFT),
                Label(kPlain, "Ab", 20, WS_VISIBLE | SS_LEFT),
                Label(kNoPrefix, "&Ab", 35, WS_VISIBLE | SS_LEFT | SS_NOPREFIX)}));
    return id;
}

std::string TextOf(HWND wnd) {
    // Holds 63 characters and the terminating null; GetWindowTextA cuts a longer text short. The
    // zero fill makes the result an empty string if nothing is written.
    char buffer[64] = {};
    GetWindowTextA(wnd, buffer, sizeof buffer);
    return buffer;
}

class ControlsTest : public UserTest {
protected:
    HWND Item(int id) const { return GetDlgItem(dialog_.hwnd, id); }
    platform::SurfaceId Surface() const { return platform::user::surface_of(dialog_.hwnd); }

    // The pixels of a window, row by row.
    std::vector<COLORREF> Pixels(HWND wnd) const {
        RECT rect{};
        GetWindowRect(wnd, &rect);
        // Holds colours without positions, so two windows of the same size that look alike give
        // equal lists wherever they stand. Right and bottom are exclusive, as in any RECT.
        std::vector<COLORREF> pixels;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                pixels.push_back(display.pixel(Surface(), x, y));
            }
        }
        return pixels;
    }

    TestDialog dialog_{ControlsDialog()};
};

TEST_F(ControlsTest, TypingEditsTheFocusedBoxAndNotifiesChanges) {
    Run(dialog_, {[&] {
                      Click(Item(kBox));
                      // The keys are handled in the order sent: "abc" loses its c to VK_BACK,
                      // VK_HOME puts the caret before the a, and typing there gives "éab".
                      // VK_RIGHT then steps past the a, and VK_DELETE removes the b behind the
                      // caret, which leaves "éa".
                      display.type("abc");
                      display.key(VK_BACK);
                      display.key(VK_HOME);
                      display.type("é");
                      display.key(VK_RIGHT);
                      display.key(VK_DELETE);
                  },
                  [&] {
                      EXPECT_EQ(TextOf(Item(kBox)), "éa");
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
    // Three letters, VK_BACK, the é and VK_DELETE make six changes. VK_HOME and VK_RIGHT move the
    // caret without changing the text and must not notify.
    EXPECT_EQ(dialog_.Notifications(EN_CHANGE).size(), 6u);
}

// A box has no selection: EM_GETSEL gives the caret as its start and end, EM_SETSEL puts the
// caret at the end it is given (-1 or past the text: the text's end), focused or not.
TEST_F(ControlsTest, TheSelectionIsTheCaret) {
    auto const selection = [](HWND box) {
        // EM_GETSEL packs the start into the low word and the end into the high word, so a caret
        // after three characters comes back as 0x00030003.
        auto const sel = static_cast<std::uintptr_t>(SendMessageA(box, EM_GETSEL, 0, 0));
        return std::pair<int, int>{LOWORD(sel), HIWORD(sel)};
    };
    Run(dialog_, {[&] {
                      Click(Item(kBox));
                      display.type("abc");
                  },
                  [&] {
                      EXPECT_EQ(selection(Item(kBox)), (std::pair<int, int>{3, 3}));
                      SendMessageA(Item(kBox), EM_SETSEL, 1, 1);
                      EXPECT_EQ(selection(Item(kBox)), (std::pair<int, int>{1, 1}));
                      // With the caret at 1, the x goes between a and b and gives "axbc".
                      display.type("x");
                  },
                  [&] {
                      // On a standard Windows edit 0, -1 selects the whole text and the y would
                      // replace it. Here the caret goes to the end, 4, and the y is appended to
                      // give "axbcy".
                      SendMessageA(Item(kBox), EM_SETSEL, 0, -1);
                      display.type("y");
                  },
                  [&] {
                      SendMessageA(Item(kBox), EM_SETSEL, 0, 99);
                      // The text is now five characters long, so 99 is brought down to 5.
                      EXPECT_EQ(selection(Item(kBox)), (std::pair<int, int>{5, 5}));
                      SetWindowTextA(Item(kScrolling), "12");
                      SendMessageA(Item(kScrolling), EM_SETSEL, 1, 1);
                      EXPECT_EQ(selection(Item(kScrolling)), (std::pair<int, int>{1, 1}));
                      // The caret was placed while this box did not have the focus. Gaining the
                      // focus must leave it at 1, so that the w lands between the digits and gives
                      // "1w2".
                      SetFocus(Item(kScrolling));
                      display.type("w");
                  },
                  [&] {
                      EXPECT_EQ(TextOf(Item(kBox)), "axbcy");
                      EXPECT_EQ(TextOf(Item(kScrolling)), "1w2");
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
}

TEST_F(ControlsTest, ABoxWithoutScrollingTakesOnlyWhatFits) {
    Run(dialog_, {[&] {
                      Click(Item(kNarrow));
                      display.type("0000000000");
                      Click(Item(kScrolling));
                      display.type("0000000000");
                      Click(Item(kReadOnly));
                      display.type("0");
                  },
                  [&] {
                      // The number of digits that fit depends on the font, so only bounds are
                      // checked: some typing was taken, and some of the ten digits were refused.
                      std::string const narrow = TextOf(Item(kNarrow));
                      EXPECT_GT(narrow.size(), 0u);
                      EXPECT_LT(narrow.size(), 10u);
                      EXPECT_EQ(TextOf(Item(kScrolling)), "0000000000");
                      EXPECT_EQ(TextOf(Item(kReadOnly)), "");
                      // The program may set any text.
                      SetWindowTextA(Item(kNarrow), "0000000000");
                      EXPECT_EQ(TextOf(Item(kNarrow)), "0000000000");
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
}

TEST_F(ControlsTest, APushButtonClicksOnReleaseInsideOnly) {
    std::vector<COLORREF> up_look;
    std::vector<COLORREF> held_look;
    Run(dialog_, {[&] {
                      up_look = Pixels(Item(kButton));
                      POINT const c = Centre(Item(kButton));
                      display.mouse_down(Surface(), c.x, c.y);
                  },
                  [&] {
                      held_look = Pixels(Item(kButton));
                      // The press already moves the focus, while the notification waits for the
                      // release.
                      EXPECT_EQ(GetFocus(), Item(kButton));
                      EXPECT_TRUE(dialog_.Notifications(BN_CLICKED).empty());
                      // The button ends at about x 68, as 45 units at 6 pixels to 4 units make
                      // 67.5, so this point is well outside it while the button is still held.
                      display.mouse_move(Surface(), 190, 100);
                      display.mouse_up(Surface(), 190, 100);
                  },
                  [&] {
                      EXPECT_TRUE(dialog_.Notifications(BN_CLICKED).empty()) << "released outside";
                      Click(Item(kButton));
                  },
                  [&] { EndDialog(dialog_.hwnd, IDOK); }});
    EXPECT_NE(up_look, held_look) << "the pressed look while held";
    // The button was pressed twice, but only the second press was released inside, so its id
    // appears once.
    EXPECT_EQ(dialog_.Notifications(BN_CLICKED), std::vector<int>{kButton});
}

// The parent's handler may hold the thread for long (a replay): by the time it hears of a click,
// the display already shows the button released and the check box in its new state.
TEST_F(ControlsTest, AClickIsOnTheDisplayBeforeItIsNotified) {
    struct Seen {
        std::vector<COLORREF> pixels;
        bool presented = false;
    };
    std::map<int, Seen> at_notification;
    // This runs while the notification is being delivered, so it sees the display as the parent's
    // handler would. It only records and returns no answer.
    dialog_.answer = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            int const id = LOWORD(wParam);
            RECT rect{};
            GetWindowRect(Item(id), &rect);
            // Only the latest present counts, and it must cover the whole control; a larger area,
            // such as the full dialog, passes too. With no present logged the empty rectangle
            // covers no control, so the result is false.
            RECT const last = display.presents().empty() ? RECT{} : display.presents().back().rect;
            bool const presented = last.left <= rect.left && last.top <= rect.top &&
                                   last.right >= rect.right && last.bottom >= rect.bottom;
            at_notification[id] = {Pixels(Item(id)), presented};
        }
        return std::nullopt;
    };
    std::vector<COLORREF> released;
    std::vector<COLORREF> ticked;
    Run(dialog_, {[&] {
                      released = Pixels(Item(kButton));
                      Click(Item(kButton));
                      Click(Item(kCheck));
                  },
                  [&] {
                      // Taken a step after the clicks, when the box has settled. Equality with the
                      // picture from the notification means the tick was already drawn then.
                      ticked = Pixels(Item(kCheck));
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
    // Checked first because operator[] below would add an empty entry for a control that never
    // notified.
    ASSERT_EQ(at_notification.size(), 2u);
    EXPECT_EQ(at_notification[kButton].pixels, released) << "drawn released";
    EXPECT_TRUE(at_notification[kButton].presented);
    EXPECT_EQ(at_notification[kCheck].pixels, ticked) << "drawn ticked";
    EXPECT_TRUE(at_notification[kCheck].presented);
}

TEST_F(ControlsTest, ACheckBoxTogglesOnEachClick) {
    std::vector<UINT> states;
    Run(dialog_,
        {[&] { Click(Item(kCheck)); },
         [&] {
             states.push_back(IsDlgButtonChecked(dialog_.hwnd, kCheck));
             Click(Item(kCheck));
         },
         [&] {
             states.push_back(IsDlgButtonChecked(dialog_.hwnd, kCheck));
             // Sets the state from the program rather than by a click: the third state reads as
             // checked, yet the notifications below still number two.
             CheckDlgButton(dialog_.hwnd, kCheck, BST_CHECKED);
             states.push_back(static_cast<UINT>(SendMessageA(Item(kCheck), BM_GETCHECK, 0, 0)));
             EndDialog(dialog_.hwnd, IDOK);
         }});
    EXPECT_EQ(states, (std::vector<UINT>{BST_CHECKED, BST_UNCHECKED, BST_CHECKED}));
    EXPECT_EQ(dialog_.Notifications(BN_CLICKED), (std::vector<int>{kCheck, kCheck}));
}

TEST_F(ControlsTest, TickedAndUntickedLookDifferent) {
    Run(dialog_, {[&] {
            std::vector<COLORREF> const unticked = Pixels(Item(kCheck));
            CheckDlgButton(dialog_.hwnd, kCheck, BST_CHECKED);
            // Pixels reads what has been drawn, and a repaint would otherwise wait for the message
            // loop. UpdateWindow has it done within this step.
            UpdateWindow(Item(kCheck));
            EXPECT_NE(Pixels(Item(kCheck)), unticked);
            EndDialog(dialog_.hwnd, IDOK);
        }});
}

TEST_F(ControlsTest, ClicksOnDisabledAndStaticControlsReachTheDialog) {
    Run(dialog_, {[&] {
                      Click(Item(kDisabled));
                      Click(Item(kPlain));
                  },
                  [&] { EndDialog(dialog_.hwnd, IDOK); }});
    EXPECT_TRUE(dialog_.Notifications(BN_CLICKED).empty());
    // Neither control takes the mouse, so the dialog beneath gets one press and one release for
    // each of the two clicks.
    EXPECT_EQ(dialog_.Received(WM_LBUTTONDOWN).size(), 2u);
    EXPECT_EQ(dialog_.Received(WM_LBUTTONUP).size(), 2u);
}

TEST_F(ControlsTest, TheAmpersandUnderlinesUnlessNoPrefix) {
    Run(dialog_, {[&] {
            std::vector<COLORREF> const prefix = Pixels(Item(kPrefix));
            std::vector<COLORREF> const plain = Pixels(Item(kPlain));
            std::vector<COLORREF> const no_prefix = Pixels(Item(kNoPrefix));
            EXPECT_NE(prefix, plain) << "the underline under A";
            EXPECT_NE(no_prefix, plain) << "the ampersand itself";
            // If SS_NOPREFIX were ignored, this label would be underlined like the first one and
            // still differ from the plain text, so only this comparison would notice.
            EXPECT_NE(no_prefix, prefix);
            EndDialog(dialog_.hwnd, IDOK);
        }});
}

}  // namespace
}  // namespace test
