// ATK's key listeners hear every key the display reports, before the layer: what they consume
// never reaches the program, and keys that come while a handler holds the thread are heard as
// they come.
#include "platform/a11y/key_listeners.h"

#include <X11/keysym.h>

#include <string>

#include "platform/a11y/accessibility.h"
#include "platform/user/window_observer.h"
#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

// Drives a three-button dialog with Tab presses and checks two traces of each key: the lines the
// ATK listener logged, and where the focus ended up. SetUp links the display to the KeyListeners
// object and registers Heard with ATK, so a key passes the listener first and moves the focus only
// if it was not taken. Each step of a Run checks what the previous step's key did, and the last
// one closes the dialog. A separate table test checks the event built from a display key, with no
// dialog.
constexpr int kFirst = 100;
constexpr int kSecond = 101;
constexpr int kLong = 102;

int KeysDialog() {
    // Registered once per process, since the function-local static keeps the id for the later
    // tests.
    static int const id =
        Register(Dialog("Touches", 160, 40,
                        {Button(kFirst, "Un", 5, 5, 40, 14), Button(kSecond, "Deux", 50, 5, 40, 14),
                         Button(kLong, "Long", 95, 5, 40, 14)}));
    return id;
}

// The listener as the bridge's is: it hears every key and takes those it is told to.
struct Heard {
    std::vector<std::string> lines;
    // Compared with the event's key code. The fixture's display reports VK_TAB itself as that
    // code, so setting VK_TAB here takes Tab; at 0 the Tabs of these tests pass through.
    UINT take = 0;

    static gint Listen(AtkKeyEventStruct* event, gpointer data) {
        auto* self = static_cast<Heard*>(data);
        // Press and release carry the same code, so a taken key is taken in both halves and the
        // program sees neither.
        bool const taken = event->keycode == self->take;
        self->lines.push_back(
            std::string(event->type == ATK_KEY_EVENT_PRESS ? "press " : "release ") +
            std::to_string(event->keycode) + (taken ? " taken" : ""));
        return taken ? TRUE : FALSE;
    }
};

class KeyListenersTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        display.set_key_watcher(&keys);
        platform::a11y::serve_atk_for(nullptr, &keys);
        // Registered only after serve_atk_for has been given keys, and removed before that is
        // undone: TearDown runs the same steps backwards.
        listener = atk_add_key_event_listener(Heard::Listen, &heard);
        dialog.answer = [this](HWND, UINT message, WPARAM wParam,
                               LPARAM) -> std::optional<LRESULT> {
            if (message == WM_COMMAND && LOWORD(wParam) == kLong && HIWORD(wParam) == BN_CLICKED) {
                // Runs inside the Sleep below, while the button's handler still holds the thread.
                // "held" is logged once key() returns, so key lines that come before it show that
                // the listener was called at once and not when the queue was next read.
                display.on_next_sleep([this] {
                    display.key(VK_TAB);
                    heard.lines.push_back("held");
                });
                Sleep(600);
                heard.lines.push_back("handler ends");
                return 0;
            }
            // No answer of its own: only the click on the long button is handled here.
            return std::nullopt;
        };
    }
    void TearDown() override {
        atk_remove_key_event_listener(listener);
        platform::a11y::serve_atk_for(nullptr, nullptr);
        display.set_key_watcher(nullptr);
        UserTest::TearDown();
    }

    HWND Item(int id) const { return GetDlgItem(dialog.hwnd, id); }

    platform::a11y::KeyListeners keys;
    Heard heard;
    guint listener = 0;
    TestDialog dialog{KeysDialog()};
};

TEST_F(KeyListenersTest, AKeyTakenByAListenerNeverReachesTheProgram) {
    Run(dialog, {[&] {
                     EXPECT_EQ(GetFocus(), Item(kFirst));
                     display.key(VK_TAB);
                 },
                 [&] {
                     EXPECT_EQ(GetFocus(), Item(kSecond)) << "a key heard and not taken";
                     heard.take = VK_TAB;
                     display.key(VK_TAB);
                 },
                 [&] {
                     EXPECT_EQ(GetFocus(), Item(kSecond)) << "a taken Tab moved the focus";
                     // The taken Tab is gone, not waiting in the queue to move the focus later.
                     EXPECT_EQ(display.pending(), 0u);
                     EndDialog(dialog.hwnd, IDOK);
                 }});
    std::string const tab = std::to_string(VK_TAB);
    EXPECT_EQ(heard.lines,
              (std::vector<std::string>{"press " + tab, "release " + tab, "press " + tab + " taken",
                                        "release " + tab + " taken"}));
}

TEST_F(KeyListenersTest, KeysThatComeDuringAHoldAreHeardAsTheyCome) {
    Run(dialog, {[&] { Click(Item(kLong)); },
                 [&] {
                     // The click left the focus on the long button, the last of the three, so the
                     // queued Tab wraps round to the first. Had the Tab been lost, the focus would
                     // still be on the long button.
                     EXPECT_EQ(GetFocus(), Item(kFirst))
                         << "the Tab queued in the hold, then handled";
                     EndDialog(dialog.hwnd, IDOK);
                 }});
    std::string const tab = std::to_string(VK_TAB);
    EXPECT_EQ(heard.lines,
              (std::vector<std::string>{"press " + tab, "release " + tab, "held", "handler ends"}));
}

TEST_F(KeyListenersTest, ARemovedListenerHearsNothing) {
    atk_remove_key_event_listener(listener);
    // TearDown removes whatever id is stored here, so it is cleared to keep the old one from being
    // removed twice.
    listener = 0;
    Run(dialog, {[&] { display.key(VK_TAB); },
                 [&] {
                     EXPECT_EQ(GetFocus(), Item(kSecond));
                     EndDialog(dialog.hwnd, IDOK);
                 }});
    EXPECT_TRUE(heard.lines.empty());
}

// The bridge forwards keys over its bus connection: once that is gone no key is offered to a
// listener again, even were the connection to answer otherwise later, and the program handles
// every key.
TEST_F(KeyListenersTest, NoKeyIsOfferedOnceTheConnectionIsGone) {
    bool connected = true;
    // The lambda reads the local flag by reference, so the steps below can drop and restore the
    // connection between keys.
    keys.offer_while([&connected] { return connected; });
    Run(dialog, {[&] { display.key(VK_TAB); },
                 [&] {
                     EXPECT_EQ(GetFocus(), Item(kSecond));
                     connected = false;
                     display.key(VK_TAB);
                 },
                 [&] {
                     EXPECT_EQ(GetFocus(), Item(kLong)) << "a key not offered is the program's";
                     // The flag is true again, yet this third Tab must not be logged: the loss
                     // seen at the second Tab is final. The focus goes from second to long to
                     // first, so the program got both unheard keys.
                     connected = true;
                     display.key(VK_TAB);
                 },
                 [&] {
                     EXPECT_EQ(GetFocus(), Item(kFirst));
                     EndDialog(dialog.hwnd, IDOK);
                 }});
    std::string const tab = std::to_string(VK_TAB);
    // Three Tabs were pressed and only the first was heard.
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"press " + tab, "release " + tab}));
}

// What the listeners are given, as GTK gives it: a key that types nothing visible is named by
// its symbol.
TEST(KeyEventTest, TheEventIsTheToolkitsOwn) {
    struct Case {
        platform::DisplayKey key;
        char const* string;
    };
    // The symbol decides the name, not the virtual key: keypad Enter shares VK_RETURN but is
    // "KP_Enter". A space counts as invisible and is named, while "é" keeps its text though its
    // virtual key is 0.
    Case const cases[] = {
        {{true, XK_Tab, 23, 0, "\t", 5, VK_TAB}, "Tab"},
        {{true, XK_KP_Enter, 104, 16, "\r", 5, VK_RETURN}, "KP_Enter"},
        {{true, XK_a, 38, 0, "a", 5, 'A'}, "a"},
        {{true, XK_A, 38, 1, "A", 5, 'A'}, "A"},
        {{true, XK_eacute, 19, 0, "é", 5, 0}, "é"},
        {{true, XK_space, 65, 0, " ", 5, VK_SPACE}, "space"},
        {{false, XK_Shift_L, 50, 1, "", 5, VK_SHIFT}, "Shift_L"},
        {{true, XK_a, 38, 4, "\x01", 5, 'A'}, "\x01"},  // Control+A types its control code
    };
    for (Case const& c : cases) {
        std::string string;
        // The event holds a bare char pointer, so the string passed in is declared outside the
        // call and lives as long as the event is read.
        AtkKeyEventStruct const event = platform::a11y::atk_key_event(c.key, string);
        EXPECT_EQ(event.type, c.key.pressed ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE);
        EXPECT_EQ(event.keyval, c.key.keysym);
        EXPECT_EQ(event.keycode, c.key.keycode);
        EXPECT_EQ(event.state, c.key.state);
        EXPECT_EQ(event.timestamp, 5u);
        EXPECT_STREQ(event.string, c.string);
        // The length counts bytes, not characters: 2 for "é" in UTF-8, 8 for "KP_Enter".
        EXPECT_EQ(event.length, static_cast<gint>(std::string(c.string).size()));
    }
}

}  // namespace
}  // namespace test
