// The dialog manager's keys: Tab and Shift+Tab over tab stops, Enter, Escape, Space on buttons,
// F1, Alt+F4 and the close request.
#include "platform/testing/inspection.h"
#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

constexpr int kBox = 100;       // edit, no tab stop
constexpr int kOne = 101;       // push button, tab stop
constexpr int kTabBox = 102;    // edit, tab stop
constexpr int kCheck = 103;     // check box, tab stop
constexpr int kLoose = 104;     // push button, no tab stop
constexpr int kDisabled = 105;  // push button, tab stop, disabled
constexpr int kDefault = 106;   // default push button, no tab stop

// The order here is the tab order. Of the six controls only kOne, kTabBox and kCheck are enabled
// tab stops, so the ring is kOne, kTabBox, kCheck and back to kOne. Moving an entry or changing a
// style changes the expected focus in kTabCases.
std::vector<platform::DialogItemTemplate> Controls() {
    return {Edit(kBox, 5, 5, 40, 14),
            Button(kOne, "Un", 60, 5, 40, 14),
            Edit(kTabBox, 5, 25, 40, 14, WS_VISIBLE | WS_BORDER | WS_TABSTOP),
            CheckBox(kCheck, "Case", 60, 25, 60, 14),
            Button(kLoose, "Libre", 60, 45, 40, 14, WS_VISIBLE),
            Button(kDisabled, "Gris", 60, 65, 40, 14, WS_VISIBLE | WS_TABSTOP | WS_DISABLED)};
}

int KeysDialog() {
    static int const id = Register(Dialog("Keys", 160, 100, Controls()));
    return id;
}

// The same controls with a default push button appended at the end. It has no WS_TABSTOP, so it
// takes part in Enter handling without joining the tab ring.
int KeysDialogWithDefault() {
    // The lambda lets the list be extended before it is registered, and the static still makes
    // this happen once.
    static int const id = [] {
        std::vector<platform::DialogItemTemplate> items = Controls();
        items.push_back(Button(kDefault, "Defaut", 110, 5, 40, 14, WS_VISIBLE | BS_DEFPUSHBUTTON));
        return Register(Dialog("Keys", 160, 100, std::move(items)));
    }();
    return id;
}

// One key press; modifiers defaults to none, so the tables can write {VK_TAB} alone.
struct Key {
    UINT key;
    unsigned modifiers = 0;
};

struct TabCase {
    char const* name;
    int start;  // the control that has the focus first
    std::vector<Key> keys;
    int focus;  // the control that has it afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TabCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(TabCase const& c, std::ostream* out) {
    *out << c.name;
}

class TabOrderTest : public UserTest, public ::testing::WithParamInterface<TabCase> {};

// The first step sets the focus and queues the keys, the second reads where the focus ended up.
// They have to be two steps, because the queued keys are handled only once the loop runs between
// them.
TEST_P(TabOrderTest, MovesOverEnabledTabStopsInTemplateOrder) {
    TestDialog dialog(KeysDialog());
    int focus = 0;
    Run(dialog, {[&] {
                     SetFocus(GetDlgItem(dialog.hwnd, GetParam().start));
                     for (Key const k : GetParam().keys) {
                         display.key(k.key, k.modifiers);
                     }
                 },
                 [&] {
                     // Taken before EndDialog, since the focused control is destroyed with the
                     // dialog.
                     focus = GetDlgCtrlID(GetFocus());
                     EndDialog(dialog.hwnd, IDOK);
                 }});
    EXPECT_EQ(focus, GetParam().focus);
}

// Three Tabs from kOne go to kTabBox, then kCheck, then past kLoose, kDisabled and kBox back to
// kOne. Shift+Tab from kOne passes kBox backwards, wraps to the end and skips kDisabled and kLoose
// to reach kCheck. A start that is no tab stop still counts as a position: from kBox, Tab finds
// kOne next.
TabCase const kTabCases[] = {
    {"tab_from_first", kOne, {{VK_TAB}}, kTabBox},
    {"tab_twice", kOne, {{VK_TAB}, {VK_TAB}}, kCheck},
    {"tab_wraps_over_loose_and_disabled", kOne, {{VK_TAB}, {VK_TAB}, {VK_TAB}}, kOne},
    {"shift_tab_wraps_back", kOne, {{VK_TAB, platform::kShift}}, kCheck},
    {"shift_tab_steps_back", kCheck, {{VK_TAB, platform::kShift}}, kTabBox},
    {"tab_from_a_box_that_is_no_tab_stop", kBox, {{VK_TAB}}, kOne},
    {"shift_tab_from_that_box", kBox, {{VK_TAB, platform::kShift}}, kCheck},
    {"tab_from_a_loose_button", kLoose, {{VK_TAB}}, kOne},
};

// The names become part of the test names, so each must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Keys, TabOrderTest, ::testing::ValuesIn(kTabCases),
                         [](auto const& info) { return std::string(info.param.name); });

// A key pressed with the focus on one control, and what must follow. When result is not 0 the key
// has closed the dialog, and checked is not compared.
struct KeyCase {
    char const* name;
    int dialog_template;  // 0: without a default push button, 1: with one
    int focus;
    Key key;
    INT_PTR result;            // how the dialog ended; 0: it stayed open
    std::vector<int> clicked;  // BN_CLICKED notifications, in order
    bool checked = false;      // the check box afterwards
};

void PrintTo(KeyCase const& c, std::ostream* out) {
    *out << c.name;
}

class KeyTest : public UserTest, public ::testing::WithParamInterface<KeyCase> {};

// The second step ends the dialog with 0, so any other result means that the key closed it before
// that step could run. Clicks are read from the recorded notifications after Run, which works in
// both outcomes.
TEST_P(KeyTest, DoesWhatTheDialogManagerDoes) {
    KeyCase const& c = GetParam();
    TestDialog dialog(c.dialog_template == 0 ? KeysDialog() : KeysDialogWithDefault());
    bool checked = false;
    INT_PTR const result =
        Run(dialog, {[&] {
                         SetFocus(GetDlgItem(dialog.hwnd, c.focus));
                         display.key(c.key.key, c.key.modifiers);
                     },
                     [&] {
                         // Has to be read while the dialog still exists; if the key closes it
                         // first, this step is not reached and checked stays false.
                         checked = IsDlgButtonChecked(dialog.hwnd, kCheck) == BST_CHECKED;
                         EndDialog(dialog.hwnd, 0);
                     }});
    EXPECT_EQ(result, c.result);
    std::vector<int> clicked;
    for (int id : dialog.Notifications(BN_CLICKED)) {
        // BN_CLICKED is 0, so the commands that Enter, Escape and F1 send have the same high word
        // as a real click. The id range 100 to 106 keeps only this dialog's controls.
        if (id >= kBox && id <= kDefault) {  // not the commands IDOK, IDCANCEL, ID_HELP
            clicked.push_back(id);
        }
    }
    EXPECT_EQ(clicked, c.clicked);
    if (c.result == 0) {
        EXPECT_EQ(checked, c.checked);
    }
}

// Enter clicks a focused push button even where another is the default. From an edit it clicks the
// default if there is one, as in template 1, and otherwise sends IDOK, which closes the dialog. A
// check box is not a push button, so Enter on it gives IDOK and leaves it unticked, while Space
// ticks it. Space in an edit stays with the edit and does not reach the default button.
KeyCase const kKeyCases[] = {
    {"enter_on_a_push_button_clicks_it", 0, kOne, {VK_RETURN}, 0, {kOne}},
    {"enter_on_a_push_button_beats_the_default", 1, kOne, {VK_RETURN}, 0, {kOne}},
    {"enter_on_an_edit_without_default_is_ok", 0, kBox, {VK_RETURN}, IDOK, {}},
    {"enter_on_an_edit_clicks_the_default", 1, kBox, {VK_RETURN}, 0, {kDefault}},
    {"enter_on_the_check_box_is_ok", 0, kCheck, {VK_RETURN}, IDOK, {}},
    {"escape_is_cancel", 0, kBox, {VK_ESCAPE}, IDCANCEL, {}},
    {"escape_on_a_button_is_cancel", 1, kOne, {VK_ESCAPE}, IDCANCEL, {}},
    {"space_on_a_push_button_clicks_it", 0, kOne, {VK_SPACE}, 0, {kOne}},
    {"space_on_the_check_box_ticks_it", 0, kCheck, {VK_SPACE}, 0, {kCheck}, true},
    {"space_on_an_edit_clicks_nothing", 1, kBox, {VK_SPACE}, 0, {}},
    {"alt_f4_closes_as_cancel", 0, kBox, {VK_F4, platform::kAlt}, IDCANCEL, {}},
    {"alt_f4_from_a_button", 0, kOne, {VK_F4, platform::kAlt}, IDCANCEL, {}},
    {"f1_asks_for_help_and_keeps_the_dialog", 0, kBox, {VK_F1}, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest, ::testing::ValuesIn(kKeyCases),
                         [](auto const& info) { return std::string(info.param.name); });

using DialogKeysTest = UserTest;

TEST_F(DialogKeysTest, F1SendsTheHelpCommandToTheDialog) {
    TestDialog dialog(KeysDialog());
    Run(dialog, {[&] { display.key(VK_F1); }, [&] { EndDialog(dialog.hwnd, IDOK); }});
    auto const commands = dialog.Received(WM_COMMAND);
    // front() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(LOWORD(commands.front().wParam), ID_HELP);
}

// Both ways of closing must send one WM_SYSCOMMAND with SC_CLOSE, which leads to one WM_CLOSE and
// then to IDCANCEL. The script has a single step and no EndDialog, so the input has to end the
// dialog by itself.
TEST_F(DialogKeysTest, AltF4AndTheCloseBoxGoThroughTheSystemCommand) {
    for (bool const close_box : {false, true}) {
        TestDialog dialog(KeysDialog());
        // The display outlives both rounds of the loop and its count keeps growing, so only the
        // difference belongs to this dialog.
        int const rounds_before = display.idle_rounds();
        INT_PTR const result = Run(dialog, {[&] {
                                       if (close_box) {
                                           display.close(platform::user::surface_of(dialog.hwnd));
                                       } else {
                                           display.key(VK_F4, platform::kAlt);
                                       }
                                   }});
        EXPECT_EQ(result, IDCANCEL);
        auto const commands = dialog.Received(WM_SYSCOMMAND);
        ASSERT_EQ(commands.size(), 1u);
        // The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked
        // off before the comparison.
        EXPECT_EQ(commands[0].wParam & 0xFFF0, SC_CLOSE);
        EXPECT_EQ(dialog.Received(WM_CLOSE).size(), 1u);
        EXPECT_EQ(display.idle_rounds() - rounds_before, 1)
            << "ended by the input, not by the script's end";
    }
}

// After "12" the caret is at the end; Left puts it between the digits and Backspace removes the
// "1", which leaves "2". An arrow key used up for moving the focus would leave "1" or the whole
// text instead.
TEST_F(DialogKeysTest, KeysTheDialogDoesNotTakeReachTheFocusedControl) {
    TestDialog dialog(KeysDialog());
    std::string text;
    Run(dialog, {[&] {
                     SetFocus(GetDlgItem(dialog.hwnd, kBox));
                     display.type("12");
                     display.key(VK_LEFT);
                     display.key(VK_BACK);
                 },
                 [&] {
                     char buffer[16] = {};
                     GetWindowTextA(GetDlgItem(dialog.hwnd, kBox), buffer, sizeof buffer);
                     text = buffer;
                     EndDialog(dialog.hwnd, IDOK);
                 }});
    EXPECT_EQ(text, "2");
}

}  // namespace
}  // namespace test
