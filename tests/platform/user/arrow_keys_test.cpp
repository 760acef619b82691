// The dialog manager's arrows: through the focused control's group, round within it, over hidden
// and disabled controls; an edit keeps them. And the message filter that sees keyboard input
// before the dialog manager.
#include <algorithm>

#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

// Four groups, in template order. The first starts at the first control, which has no WS_GROUP.
constexpr int kFirst = 200;      // push button, tab stop
constexpr int kEdit = 201;       // edit: wants the arrows
constexpr int kCheck = 202;      // check box
constexpr int kHidden = 203;     // push button, hidden
constexpr int kGrey = 204;       // push button, disabled
constexpr int kLast = 205;       // push button, the group's last
constexpr int kSecond = 210;     // WS_GROUP: check box
constexpr int kNext = 211;       // push button
constexpr int kGreyEnd = 212;    // push button, disabled, the group's last
constexpr int kAlone = 220;      // WS_GROUP: push button alone in its group
constexpr int kFourth = 230;     // WS_GROUP: push button with nothing else in its group that
constexpr int kGreyToo = 231;    // may take the focus: a disabled button
constexpr int kHiddenToo = 232;  // and a hidden one

// Registers the dialog on the first call and returns the same id afterwards. The order of the
// controls in the list decides the groups and the way the arrows go, not their positions. A group
// runs from one WS_GROUP control to just before the next, so moving an entry changes what the
// cases below expect.
int GroupsDialog() {
    constexpr DWORD shown = WS_VISIBLE;
    static int const id = Register(Dialog(
        "Groups", 200, 120,
        {Button(kFirst, "Premier", 5, 5, 40, 14, shown | WS_TABSTOP), Edit(kEdit, 5, 20, 40, 14),
         CheckBox(kCheck, "Case", 5, 35, 40, 14, shown), Button(kHidden, "Cache", 5, 50, 40, 14, 0),
         Button(kGrey, "Gris", 5, 65, 40, 14, shown | WS_DISABLED),
         Button(kLast, "Dernier", 5, 80, 40, 14, shown),
         CheckBox(kSecond, "Deux", 60, 5, 40, 14, shown | WS_GROUP | WS_TABSTOP),
         Button(kNext, "Suite", 60, 20, 40, 14, shown),
         Button(kGreyEnd, "Fin", 60, 35, 40, 14, shown | WS_DISABLED),
         Button(kAlone, "Seul", 110, 5, 40, 14, shown | WS_GROUP | WS_TABSTOP),
         Button(kFourth, "Quatre", 155, 5, 40, 14, shown | WS_GROUP | WS_TABSTOP),
         Button(kGreyToo, "Gris", 155, 20, 40, 14, shown | WS_DISABLED),
         Button(kHiddenToo, "Cache", 155, 35, 40, 14, 0)}));
    return id;
}

// One walk with the arrows: where the focus starts, the keys pressed one after the other, and
// where it must end.
struct ArrowCase {
    char const* name;
    int start;  // the control that has the focus first
    std::vector<UINT> keys;
    int focus;  // the control that has it afterwards
};

void PrintTo(ArrowCase const& c, std::ostream* out) {
    *out << c.name;
}

class ArrowKeysTest : public UserTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowKeysTest, MoveTheFocusThroughTheGroup) {
    TestDialog dialog(GroupsDialog());
    int focus = 0;
    // Starts as true, and focus as 0, so the test fails if the last step never runs and nothing is
    // read.
    bool checked = true;
    // The keys are sent in one step and the results read in the next, so that the dialog can
    // handle the keys in between.
    Run(dialog, {[&] {
                     SetFocus(GetDlgItem(dialog.hwnd, GetParam().start));
                     for (UINT const key : GetParam().keys) {
                         display.key(key);
                     }
                 },
                 [&] {
                     focus = GetDlgCtrlID(GetFocus());
                     // The arrows pass over both check boxes, so either of them could have been
                     // ticked by a key meant to move the focus.
                     checked = IsDlgButtonChecked(dialog.hwnd, kCheck) == BST_CHECKED ||
                               IsDlgButtonChecked(dialog.hwnd, kSecond) == BST_CHECKED;
                     // Comes after the reads, which need the dialog's controls and its focus.
                     EndDialog(dialog.hwnd, IDOK);
                 }});
    EXPECT_EQ(focus, GetParam().focus);
    EXPECT_TRUE(dialog.Notifications(BN_CLICKED).empty()) << "an arrow clicks nothing";
    EXPECT_FALSE(checked) << "an arrow ticks nothing";
}

// The longer walks combine the rules. From kCheck, four times down goes to kLast, over the hidden
// and the disabled button, then round to kFirst and on to kEdit, where the fourth key stays with
// the edit. From kLast, up and twice down goes to kCheck, back to kLast and round to kFirst, not
// on into the group of kSecond. Tab from kNext goes to kAlone, the next tab stop, and down then
// finds no other control there.
ArrowCase const kArrowCases[] = {
    {"down_from_a_button_into_an_edit", kFirst, {VK_DOWN}, kEdit},
    {"right_is_down", kFirst, {VK_RIGHT}, kEdit},
    {"an_edit_keeps_every_arrow", kEdit, {VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT}, kEdit},
    {"down_from_a_check_box_over_hidden_and_disabled", kCheck, {VK_DOWN}, kLast},
    {"up_from_a_button_over_disabled_and_hidden", kLast, {VK_UP}, kCheck},
    {"left_is_up", kLast, {VK_LEFT}, kCheck},
    {"up_from_a_check_box_into_an_edit", kCheck, {VK_UP}, kEdit},
    {"down_from_the_last_wraps_to_the_first", kLast, {VK_DOWN}, kFirst},
    {"up_from_the_first_wraps_to_the_last", kFirst, {VK_UP}, kLast},
    {"round_the_group_and_into_the_edit", kCheck, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, kEdit},
    {"a_group_starts_at_ws_group", kSecond, {VK_DOWN}, kNext},
    {"up_from_a_group_start_wraps_within_the_group", kSecond, {VK_UP}, kNext},
    {"down_wraps_over_a_disabled_last", kNext, {VK_DOWN}, kSecond},
    {"the_group_before_ends_before_ws_group", kLast, {VK_UP, VK_DOWN, VK_DOWN}, kFirst},
    {"alone_in_its_group", kAlone, {VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT}, kAlone},
    {"nothing_else_may_take_the_focus", kFourth, {VK_DOWN, VK_UP}, kFourth},
    {"tab_leaves_the_group", kNext, {VK_TAB, VK_DOWN}, kAlone},
};

INSTANTIATE_TEST_SUITE_P(Groups, ArrowKeysTest, ::testing::ValuesIn(kArrowCases),
                         [](auto const& info) { return std::string(info.param.name); });

using ArrowFocusTest = UserTest;

TEST_F(ArrowFocusTest, AMoveIsAFocusChangeWithItsNotifications) {
    TestDialog dialog(GroupsDialog());
    Run(dialog, {[&] {
                     SetFocus(GetDlgItem(dialog.hwnd, kFirst));
                     display.key(VK_DOWN);
                 },
                 [&] { EndDialog(dialog.hwnd, IDOK); }});
    // Exactly one notification, from the edit. kFirst is a button and does not report its focus
    // with this code.
    EXPECT_EQ(dialog.Notifications(EN_SETFOCUS), std::vector<int>{kEdit});
}

// The final text shows where the caret was. "acb" would mean that Left did nothing, and "bac" that
// Up had moved the caret as well.
TEST_F(ArrowFocusTest, AnEditMovesItsCaretWithTheArrows) {
    TestDialog dialog(GroupsDialog());
    std::string text;
    Run(dialog, {[&] {
                     SetFocus(GetDlgItem(dialog.hwnd, kEdit));
                     display.type("ac");
                     display.key(VK_LEFT);
                     display.key(VK_UP);  // nothing: a line has no line above
                     display.type("b");
                 },
                 [&] {
                     char buffer[16] = {};
                     GetWindowTextA(GetDlgItem(dialog.hwnd, kEdit), buffer, sizeof buffer);
                     text = buffer;
                     EndDialog(dialog.hwnd, IDOK);
                 }});
    EXPECT_EQ(text, "abc");
}

// A filter that records what it sees and takes the messages it is told to.
struct FilterLog {
    std::vector<MSG> seen;
    // Takes nothing unless a test replaces it, so by default each message goes on to its window.
    std::function<bool(MSG const&)> take = [](MSG const&) { return false; };
};
// The filter is a plain function without state of its own, so it finds the running test's log
// through this pointer. The fixture sets and clears it.
FilterLog* g_filter_log = nullptr;

// Records before it decides, so the log also holds the messages that are taken. It must not run
// while g_filter_log is null.
bool RecordingFilter(MSG const& message) {
    g_filter_log->seen.push_back(message);
    return g_filter_log->take(message);
}

class MessageFilterTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        // Set before the filter is installed, because the filter uses the pointer without checking
        // it. TearDown goes the other way: first the filter is removed, then the pointer cleared.
        g_filter_log = &log;
        platform::user::set_message_filter(&RecordingFilter);
    }
    void TearDown() override {
        platform::user::set_message_filter(nullptr);
        g_filter_log = nullptr;
        UserTest::TearDown();
    }

    // Belongs to the fixture, which is created anew for each test, so no messages or take function
    // carry over from another one.
    FilterLog log;
};

TEST_F(MessageFilterTest, SeesEveryKeyboardMessageForTheFocusedWindowFirst) {
    TestDialog dialog(GroupsDialog());
    // Kept outside the steps, because the recorded handles are compared with it after the dialog
    // has run.
    HWND edit = nullptr;
    std::string text;
    Run(dialog, {[&] {
                     edit = GetDlgItem(dialog.hwnd, kEdit);
                     SetFocus(edit);
                     display.type("x");
                     display.key(VK_HOME);
                     display.type("y");
                     // With Alt held the key arrives as WM_SYSKEYDOWN and WM_SYSKEYUP, which the
                     // filter must see too.
                     display.key(VK_LEFT, platform::kAlt);
                 },
                 [&] {
                     char buffer[16] = {};
                     GetWindowTextA(edit, buffer, sizeof buffer);
                     text = buffer;
                 }});
    std::vector<std::pair<UINT, WPARAM>> messages;
    for (MSG const& m : log.seen) {
        EXPECT_EQ(m.hwnd, edit);
        messages.emplace_back(m.message, m.wParam);
    }
    // The list is compared as a whole, so order matters and an extra message fails. Typed text is
    // expected as WM_CHAR alone, without key messages around it, while a key gives its down and up
    // pair.
    EXPECT_EQ(messages, (std::vector<std::pair<UINT, WPARAM>>{{WM_CHAR, 'x'},
                                                              {WM_KEYDOWN, VK_HOME},
                                                              {WM_KEYUP, VK_HOME},
                                                              {WM_CHAR, 'y'},
                                                              {WM_SYSKEYDOWN, VK_LEFT},
                                                              {WM_SYSKEYUP, VK_LEFT}}));
    // Home puts the caret before the "x", so the "y" lands in front of it.
    EXPECT_EQ(text, "yx") << "what the filter leaves goes on as before";
}

TEST_F(MessageFilterTest, AMessageItTakesGoesNoFurther) {
    // Takes the Tab key on its way down and the character "x". The matching key-up messages are
    // not taken and go on as usual.
    log.take = [](MSG const& m) {
        return (m.message == WM_KEYDOWN && (m.wParam == VK_TAB || m.wParam == VK_DOWN)) ||
               (m.message == WM_CHAR && m.wParam == 'x');
    };
    TestDialog dialog(GroupsDialog());
    int focus = 0;
    std::string text;
    // The "x" is taken, so the edit holds just "y". Left puts the caret in front of it and "z"
    // makes "zy". Had Tab gone through, the focus would have left the edit and the "z" with it.
    Run(dialog, {[&] {
                     SetFocus(GetDlgItem(dialog.hwnd, kEdit));
                     display.type("xy");
                     display.key(VK_TAB);   // taken: the dialog manager does not move the focus
                     display.key(VK_LEFT);  // left: the edit's caret goes before the "y"
                     display.type("z");
                 },
                 [&] {
                     // Read before EndDialog, while the dialog still has the focus.
                     focus = GetDlgCtrlID(GetFocus());
                     char buffer[16] = {};
                     GetWindowTextA(GetDlgItem(dialog.hwnd, kEdit), buffer, sizeof buffer);
                     text = buffer;
                     EndDialog(dialog.hwnd, IDOK);
                 }});
    EXPECT_EQ(focus, kEdit);
    EXPECT_EQ(text, "zy");
}

}  // namespace
}  // namespace test
