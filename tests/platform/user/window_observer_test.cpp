// The window observer hears of every window's life, text, focus, check state, activation and
// popup menus, in the order they happen; input queued on a user's behalf goes the display's way.
#include <string>

#include "platform/user/window_observer.h"
#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

// Runs small dialogs on the headless display with a recorder installed as the window observer, and
// compares what it wrote with the exact expected order. The steps given to Run are the display's
// idle script, so a step makes input and its effects are checked in a later step or after the
// dialog has ended. The recorder goes in before the dialog is created and comes out before the
// base fixture is torn down. Queued input, labels and stale handles are tested through the window
// services directly.
constexpr int kBox = 100;
constexpr int kGo = 101;
constexpr int kTick = 102;

// The static registers the template on the first call only, so all tests of the fixture share one
// id. The order of the items matters: it is the order of the "created" lines. The edit has no
// WS_TABSTOP, which is why the first focus goes to the button 101 and not to 100.
int ObservedDialog() {
    static int const id =
        Register(Dialog("Vu", 160, 60,
                        {Edit(kBox, 5, 5, 40, 14), Button(kGo, "&Go", 50, 5, 40, 14),
                         CheckBox(kTick, "Coche", 95, 5, 50, 14), Static("Texte", 5, 25, 40, 8)}));
    return id;
}

// Each notification as a line: what happened and to which window (by its text, or its id).
class Recorder final : public platform::user::WindowObserver {
public:
    std::vector<std::string> lines;

    // Asked at the time of the notification, so a window is named by its present text: once the
    // dialog is retitled, its later lines say "Vu 2". Controls with a positive id give the number;
    // the dialog and the static text fall through to their text. A null handle, as in a focus
    // change from or to nothing, gives "none".
    static std::string Name(HWND wnd) {
        if (wnd == nullptr) {
            return "none";
        }
        int const id = GetDlgCtrlID(wnd);
        return id > 0 ? std::to_string(id) : platform::user::window_text(wnd);
    }
    void created(HWND wnd) override { lines.push_back("created " + Name(wnd)); }
    void destroyed(HWND wnd) override { lines.push_back("destroyed " + Name(wnd)); }
    void shown(HWND top, bool visible) override {
        lines.push_back((visible ? "shown " : "hidden ") + Name(top));
    }
    void text_changed(HWND wnd) override {
        // The text is read after the change, so the line holds the new one. For the dialog, name
        // and text are the same, hence "text Vu 2 Vu 2".
        lines.push_back("text " + Name(wnd) + " " + platform::user::window_text(wnd));
    }
    void focus_changed(HWND lost, HWND gained) override {
        lines.push_back("focus " + Name(lost) + " -> " + Name(gained));
    }
    void check_changed(HWND button) override {
        lines.push_back("check " + Name(button) +
                        (platform::user::is_checked(button) ? " on" : " off"));
    }
    void activated(HWND top, bool active) override {
        lines.push_back((active ? "active " : "inactive ") + Name(top));
    }
    void popup_opened(HWND top, HMENU menu, std::span<RECT const> boxes) override {
        std::string line = "popup over " + Name(top) + ":";
        std::vector<std::string> const labels = platform::user::menu_labels(menu);
        // Labels and boxes must pair up, one box for each menu entry.
        EXPECT_EQ(labels.size(), boxes.size());
        for (std::string const& label : labels) {
            line += " [" + label + "]";
        }
        lines.push_back(line);
        // A span does not own its elements, so the boxes are copied for the test to look at once
        // the popup has gone.
        popup_boxes.assign(boxes.begin(), boxes.end());
    }
    void popup_selected(int item) override {
        lines.push_back("popup item " + std::to_string(item));
    }
    void popup_closed() override { lines.push_back("popup closed"); }

    std::vector<RECT> popup_boxes;
};

class WindowObserverTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        // Set before any Run, so that "created Vu" is the first line recorded.
        platform::user::set_window_observer(&recorder);
    }
    void TearDown() override {
        // The recorder is a member of the fixture and dies with it; the observer is cleared first,
        // so the base teardown reports nothing to it.
        platform::user::set_window_observer(nullptr);
        UserTest::TearDown();
    }
    // Queues input for the dialog's surface, as assistive technology does.
    void Queue(HWND wnd, platform::Event::Type type, POINT at) {
        // The point is in the client coordinates of the top-level window, as Centre gives it, even
        // when wnd is a child control. Fields not set here keep their defaults.
        platform::Event event;
        event.type = type;
        event.x = at.x;
        event.y = at.y;
        platform::user::queue_input(wnd, event);
    }

    Recorder recorder;
    TestDialog dialog{ObservedDialog()};
};

TEST_F(WindowObserverTest, ALifeFromCreationToDestruction) {
    Run(dialog, {[&] {
                     // The "--" lines mark where each step begins, so the expected list shows
                     // which step caused which notifications.
                     recorder.lines.push_back("--");
                     Click(GetDlgItem(dialog.hwnd, kBox));
                     // Typed keys go to the focused control, so the click on the edit has to come
                     // first.
                     display.type("7");
                 },
                 [&] {
                     recorder.lines.push_back("--");
                     Click(GetDlgItem(dialog.hwnd, kTick));
                 },
                 [&] {
                     recorder.lines.push_back("--");
                     SetWindowTextA(GetDlgItem(dialog.hwnd, kGo), "Va");
                     SetWindowTextA(dialog.hwnd, "Vu 2");
                     EndDialog(dialog.hwnd, IDOK);
                 }});
    // The dialog is created before its controls, and focus is set before it is shown and
    // activated. At the end it is hidden, made inactive and loses focus while its controls still
    // exist; then these go in reverse order of creation, and the dialog last.
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{
                                  "created Vu",       "created 100",       "created 101",
                                  "created 102",      "created Texte",     "focus none -> 101",
                                  "shown Vu",         "active Vu",         "--",
                                  "focus 101 -> 100", "text 100 7",        "--",
                                  "focus 100 -> 102", "check 102 on",      "--",
                                  "text 101 Va",      "text Vu 2 Vu 2",    "hidden Vu 2",
                                  "inactive Vu 2",    "focus 102 -> none", "destroyed Texte",
                                  "destroyed 102",    "destroyed 101",     "destroyed 100",
                                  "destroyed Vu 2"}));
}

TEST_F(WindowObserverTest, SystemMenuOpensSelectsAndCloses) {
    Run(dialog, {[&] {
                     // Drops the lines from creation, so the popup's own lines stand at the front.
                     recorder.lines.clear();
                     display.key(VK_SPACE, platform::kAlt);
                     display.key(VK_ESCAPE);
                 },
                 [&] { EndDialog(dialog.hwnd, IDOK); }});
    // Ending the dialog adds more lines after the popup's, so only a minimum is asked for; it also
    // keeps begin() + 3 within the vector.
    ASSERT_GE(recorder.lines.size(), 3u);
    EXPECT_EQ(
        (std::vector<std::string>(recorder.lines.begin(), recorder.lines.begin() + 3)),
        (std::vector<std::string>{"popup over Vu: [Fermer]", "popup item 0", "popup closed"}));
    ASSERT_EQ(recorder.popup_boxes.size(), 1u);
    EXPECT_GT(recorder.popup_boxes[0].right, recorder.popup_boxes[0].left);
}

// Queued input goes the way the display's own goes: behind what waits, refused by a disabled
// window, and a focus request focuses the control under its point.
TEST_F(WindowObserverTest, QueuedInputTakesTheDisplaysPath) {
    std::vector<int> clicks;
    // Only listens: it notes the id of each clicked button, then returns nullopt so that the
    // defaults still handle the message.
    dialog.answer = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            clicks.push_back(LOWORD(wParam));
        }
        return std::nullopt;
    };
    Run(dialog, {[&] {
                     HWND const go = GetDlgItem(dialog.hwnd, kGo);
                     Click(GetDlgItem(dialog.hwnd, kTick));
                     // Queued while the tick box's click may still be waiting. The next step
                     // expects {102, 101}, which fails if queued input overtakes the display's.
                     Queue(go, platform::Event::Type::mouse_down, Centre(go));
                     Queue(go, platform::Event::Type::mouse_up, Centre(go));
                 },
                 [&] {
                     EXPECT_EQ(clicks, (std::vector<int>{kTick, kGo}));
                     HWND const box = GetDlgItem(dialog.hwnd, kBox);
                     // The click has left the focus on the button, and the edit is not a tab stop,
                     // so only the request can bring the focus here.
                     Queue(box, platform::Event::Type::focus_request, Centre(box));
                 },
                 [&] {
                     EXPECT_EQ(GetFocus(), GetDlgItem(dialog.hwnd, kBox));
                     // Disables the dialog and not the button: input aimed at a child must be
                     // refused because of its top-level window.
                     EnableWindow(dialog.hwnd, FALSE);
                     HWND const go = GetDlgItem(dialog.hwnd, kGo);
                     Queue(go, platform::Event::Type::focus_request, Centre(go));
                     Queue(go, platform::Event::Type::mouse_down, Centre(go));
                     Queue(go, platform::Event::Type::mouse_up, Centre(go));
                 },
                 [&] {
                     // Both are unchanged from the step before: the focus request and the click
                     // had no effect.
                     EXPECT_EQ(GetFocus(), GetDlgItem(dialog.hwnd, kBox));
                     EXPECT_EQ(clicks, (std::vector<int>{kTick, kGo}));
                     EnableWindow(dialog.hwnd, TRUE);
                     EndDialog(dialog.hwnd, IDOK);
                 }});
}

// What a control reads as: its text without the letter marks, but as it stands where the static
// control shows its '&'s, and an edit's text whatever it holds.
TEST_F(WindowObserverTest, LabelsReadAsTheScreenShowsThem) {
    // Each item takes a different path: "&Go" loses its mark, "R&&D" reads as one '&', and
    // SS_NOPREFIX leaves "a&b" alone. The caption keeps its '&' too.
    static int const labels =
        Register(Dialog("Vu & lu", 160, 60,
                        {Button(1, "&Go", 5, 5, 40, 14), Static("R&&D", 5, 20, 40, 8),
                         Static("a&b", 50, 20, 40, 8, WS_VISIBLE | SS_LEFT | SS_NOPREFIX),
                         CheckBox(2, "&Coche", 95, 5, 50, 14), Edit(3, 5, 35, 40, 14)}));
    TestDialog marked(labels);
    Run(marked, {[&] {
            // The Edit helper takes no text, so it is set here; the '&' must survive, since an
            // edit shows what it holds.
            SetWindowTextA(GetDlgItem(marked.hwnd, 3), "&1");
            std::vector<std::string> read;
            read.push_back(platform::user::window_label(marked.hwnd));
            // Children come in template order, which the expected list relies on.
            for (HWND child : platform::user::child_windows(marked.hwnd)) {
                read.push_back(platform::user::window_label(child));
            }
            EXPECT_EQ(read,
                      (std::vector<std::string>{"Vu & lu", "Go", "R&D", "a&b", "Coche", "&1"}));
            EndDialog(marked.hwnd, IDOK);
        }});
}

TEST_F(WindowObserverTest, QuestionsAboutAStaleHandleGetNeutralAnswers) {
    HWND stale = nullptr;
    Run(dialog, {[&] { EndDialog(dialog.hwnd, IDOK); }});
    // Run has returned, so this handle belongs to a dialog that has ended.
    stale = dialog.hwnd;
    EXPECT_TRUE(platform::user::child_windows(stale).empty());
    EXPECT_EQ(platform::user::window_text(stale), "");
    EXPECT_EQ(platform::user::accessible_name(stale), "");
    EXPECT_FALSE(platform::user::is_checked(stale));
    EXPECT_EQ(platform::user::window_box(stale), RECT{});
    platform::user::set_accessible_name(stale, "x");  // refused, and nothing breaks
    platform::Event event;
    platform::user::queue_input(stale, event);
    // An empty queue shows that the event was dropped and not left waiting for a window.
    EXPECT_EQ(display.pending(), 0u);
}

}  // namespace
}  // namespace test
