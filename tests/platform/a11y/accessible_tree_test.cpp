// The accessible objects of a dialog, read through ATK's own calls as the bridge reads them: the
// tree, roles, names and states; objects going with their windows; the events; actions, focus and
// editing going through the display's input path.
#include "platform/a11y/accessible_tree.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "platform/a11y/key_listeners.h"
#include "platform/a11y/note_keys.h"

#include "platform/user/window_observer.h"
#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

// The identifiers reappear as text in what the fixture records: a press of the long button is
// logged as "104/0" and focus entering the first box as "100/256". Changing a number here means
// changing those expected strings too.
constexpr int kBox = 100;
constexpr int kReadOnly = 101;
constexpr int kGo = 102;
constexpr int kTick = 103;
constexpr int kLong = 104;

// The order of the controls is part of the contract with the tests: the tree's children are
// checked by position, so the box must be child 0, the read-only box 1, Go 2, the check box 3, the
// label 4, the icon 5 and Long 6. A control added at the end would still break the child counts of
// 7 and the note lookup that expects 8.
int TreeDialog() {
    // The function-local static registers the template on the first call and hands the same id to
    // every later fixture, so the dialog is not registered again for each test in the process.
    static int const id = Register(
        Dialog("Vu", 200, 80,
               {Edit(kBox, 5, 5, 40, 14), Edit(kReadOnly, 50, 5, 40, 14, WS_VISIBLE | ES_READONLY),
                Button(kGo, "&Go", 95, 5, 40, 14), CheckBox(kTick, "Coche", 140, 5, 50, 14),
                Static("Texte", 5, 25, 40, 8), StaticIcon(kTestIcon, 5, 40),
                Button(kLong, "Long", 95, 25, 40, 14)}));
    return id;
}

// A reference held on an object, as the bridge holds one.
struct Ref {
    // The constructor adds a reference of its own and does not take over the caller's. A pointer
    // that came from atk_object_ref_accessible_child therefore still has to be released once by
    // the caller, as the menu tests do right after building a Ref.
    AtkObject* object = nullptr;
    explicit Ref(AtkObject* o) : object(o) { g_object_ref(o); }
    ~Ref() { g_object_unref(object); }
    // A copy would release the same reference a second time in its destructor, so copying is ruled
    // out; the tests move ownership about through unique_ptr instead.
    Ref(Ref const&) = delete;
    Ref& operator=(Ref const&) = delete;
};

// ATK hands out the state set with a reference for the caller, so the answer is read into a local
// before the set is released.
bool Has(AtkObject* object, AtkStateType state) {
    AtkStateSet* set = atk_object_ref_state_set(object);
    bool const has = atk_state_set_contains_state(set, state);
    g_object_unref(set);
    return has;
}

// The offsets count characters, and an end of -1 asks for the text up to its end. ATK returns an
// allocated string that must go back through g_free; a null result is folded into the empty
// string, so the tests cannot tell the two apart.
std::string TextOf(AtkObject* object, int start = 0, int end = -1) {
    gchar* text = atk_text_get_text(ATK_TEXT(object), start, end);
    std::string s = text != nullptr ? text : "";
    g_free(text);
    return s;
}

// Records the signals that the bridge turns into events.
struct Signals {
    // All handlers append to this one list, so signals from different objects and of different
    // kinds keep the order in which they were emitted. Many expectations depend on that order, for
    // instance focus leaving one control before it enters the next.
    std::vector<std::string> lines;

    // GObject passes the connection's user data as the last argument, which is how a static
    // function reaches its recorder. The line begins with the object's accessible name, so an
    // object with an empty name, such as the note, gives a line that starts with a space: "
    // focused on".
    static void OnState(AtkObject* object, gchar* name, gboolean value, Signals* self) {
        self->lines.push_back(std::string(atk_object_get_name(object)) + " " + name +
                              (value ? " on" : " off"));
    }
    // Position and length are in characters, not bytes: replacing "é1" is recorded as "remove 0+2
    // é1", although the é takes two bytes in UTF-8.
    static void OnInsert(AtkObject*, gint at, gint length, gchar* text, Signals* self) {
        self->lines.push_back("insert " + std::to_string(at) + "+" + std::to_string(length) + " " +
                              text);
    }
    static void OnRemove(AtkObject*, gint at, gint length, gchar* text, Signals* self) {
        self->lines.push_back("remove " + std::to_string(at) + "+" + std::to_string(length) + " " +
                              text);
    }
    // The connection names no signal detail, so a child's arrival and its departure both end here
    // and give the same line. A dialog that opens and closes is therefore seen as "children 0
    // dialog" twice.
    static void OnChildren(AtkObject*, guint index, gpointer child, Signals* self) {
        self->lines.push_back(std::string("children ") + std::to_string(index) + " " +
                              atk_role_get_name(atk_object_get_role(ATK_OBJECT(child))));
    }
    // Without a detail in the signal name every state of the object is reported, not just one. The
    // handler keeps the address of this recorder, so the tests declare it outside the steps given
    // to Run, where it outlives them.
    void WatchStates(AtkObject* object) {
        g_signal_connect(object, "state-change", G_CALLBACK(OnState), this);
    }
    void WatchText(AtkObject* object) {
        g_signal_connect(object, "text-insert", G_CALLBACK(OnInsert), this);
        g_signal_connect(object, "text-remove", G_CALLBACK(OnRemove), this);
    }
    static void OnCaret(AtkObject*, gint at, Signals* self) {
        self->lines.push_back("caret " + std::to_string(at));
    }
    static void OnSelection(AtkObject*, Signals* self) { self->lines.push_back("selection"); }
    void WatchCaret(AtkObject* object) {
        g_signal_connect(object, "text-caret-moved", G_CALLBACK(OnCaret), this);
        g_signal_connect(object, "text-selection-changed", G_CALLBACK(OnSelection), this);
    }
    void WatchChildren(AtkObject* object) {
        g_signal_connect(object, "children-changed", G_CALLBACK(OnChildren), this);
    }
    static void OnProperty(AtkObject* object, AtkPropertyValues* values, Signals* self) {
        self->lines.push_back(std::string(atk_object_get_name(object)) + " " +
                              values->property_name);
    }
    void WatchProperties(AtkObject* object) {
        g_signal_connect(object, "property-change", G_CALLBACK(OnProperty), this);
    }
    static void OnActivate(AtkObject* object, Signals* self) {
        self->lines.push_back(std::string(atk_object_get_name(object)) + " activate");
    }
    void WatchActivation(AtkObject* object) {
        g_signal_connect(object, "activate", G_CALLBACK(OnActivate), this);
    }
    // Reading also empties the list, so each expectation covers just what was emitted since the
    // previous Take. Calling it and dropping the result is the way to discard lines a test does
    // not care about.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class AccessibleTreeTest : public UserTest {
protected:
    // The base fixture comes first because the tree is built on its display. Registering the tree
    // as a poll source lets the display serve it during waits, which the delayed text
    // announcements need.
    void SetUp() override {
        UserTest::SetUp();
        tree = std::make_unique<platform::a11y::AccessibleTree>("Programme", display);
        display.add_poll_source(tree.get());
        // This handler returns a result for the press of Long alone and nullopt for everything
        // else, including the messages it has just recorded. Tests that need more behaviour copy
        // it, install their own handler and pass on to the copy what they do not treat, so the
        // names and the command log keep working.
        dialog.answer = [this](HWND wnd, UINT message, WPARAM wParam,
                               LPARAM) -> std::optional<LRESULT> {
            if (message == WM_INITDIALOG) {
                // An edit box has no caption to take a name from, so both boxes get theirs here,
                // while the dialog is being initialised. These are the names "a1" and "b1" that
                // the expected lines use.
                platform::user::set_accessible_name(GetDlgItem(wnd, kBox), "a1");
                platform::user::set_accessible_name(GetDlgItem(wnd, kReadOnly), "b1");
            }
            if (message == WM_COMMAND) {
                // The low word is the control and the high word the notification: "102/0" is
                // BN_CLICKED from Go, and "100/256" is EN_SETFOCUS from the box, whose value is
                // 0x0100.
                commands.push_back(std::to_string(LOWORD(wParam)) + "/" +
                                   std::to_string(HIWORD(wParam)));
                if (LOWORD(wParam) == kLong && HIWORD(wParam) == BN_CLICKED) {
                    // The callback has to be in place before Sleep starts, since it is meant to
                    // run inside that pause. "held" is logged after the pause, so anything logged
                    // before it happened while the handler still held the thread and anything
                    // after it had to wait.
                    display.on_next_sleep(during_hold);
                    Sleep(600);
                    commands.push_back("held");
                    return 0;
                }
            }
            return std::nullopt;
        };
    }
    // The display was given a bare pointer to the tree, so the tree is taken off its list before
    // it is destroyed, and both happen before the base fixture tears down the display's side.
    void TearDown() override {
        display.remove_poll_source(tree.get());
        tree.reset();
        UserTest::TearDown();
    }

    // The window is looked up afresh on each call, so this works just while the dialog is open and
    // a tree exists. The result is borrowed: callers do not release it, and a test that needs the
    // object after its window has gone wraps it in a Ref.
    AtkObject* Object(int id) const { return tree->object_of(GetDlgItem(dialog.hwnd, id)); }
    AtkObject* DialogObject() const { return tree->object_of(dialog.hwnd); }

    std::unique_ptr<platform::a11y::AccessibleTree> tree;
    TestDialog dialog{TreeDialog()};
    std::vector<std::string> commands;
    // The default is a callable that does nothing rather than an empty std::function, because
    // calling an empty one throws std::bad_function_call.
    std::function<void()> during_hold = [] {};
};

// One row of the table of controls. Rows are matched to children by their position, and the two
// state lists are checked one by one, so a state named in neither list is left open.
struct Expected {
    int id;
    AtkRole role;
    char const* name;
    std::vector<AtkStateType> present;
    std::vector<AtkStateType> absent;
};

// Walks from the application object to the dialog and then to its controls, checking parent and
// index in both directions. Everything happens in a single step because the objects are valid only
// while the dialog is open.
TEST_F(AccessibleTreeTest, TheTreeMirrorsTheDialog) {
    Run(dialog, {[&] {
            AtkObject* root = tree->root();
            EXPECT_EQ(atk_object_get_role(root), ATK_ROLE_APPLICATION);
            EXPECT_STREQ(atk_object_get_name(root), "Programme");
            ASSERT_EQ(atk_object_get_n_accessible_children(root), 1);
            AtkObject* top = atk_object_ref_accessible_child(root, 0);
            EXPECT_EQ(top, DialogObject());
            // The extra reference is given back at once. The pointer stays usable because the tree
            // holds the object for as long as its window exists.
            g_object_unref(top);
            EXPECT_EQ(atk_object_get_role(top), ATK_ROLE_DIALOG);
            EXPECT_STREQ(atk_object_get_name(top), "Vu");
            EXPECT_TRUE(ATK_IS_WINDOW(top));
            EXPECT_TRUE(Has(top, ATK_STATE_ACTIVE));
            EXPECT_TRUE(Has(top, ATK_STATE_SHOWING));

            using S = std::vector<AtkStateType>;
            // The expected names show where each one comes from: the boxes use the names set at
            // WM_INITDIALOG, "&Go" loses its mnemonic mark, and the icon, which has no text,
            // carries the application's name. The focus is expected on Go, not on the first box.
            std::vector<Expected> const table{
                {kBox, ATK_ROLE_TEXT, "a1",
                 S{ATK_STATE_FOCUSABLE, ATK_STATE_EDITABLE, ATK_STATE_SINGLE_LINE,
                   ATK_STATE_ENABLED, ATK_STATE_SHOWING, ATK_STATE_VISIBLE},
                 S{ATK_STATE_FOCUSED}},
                {kReadOnly, ATK_ROLE_TEXT, "b1", S{ATK_STATE_FOCUSABLE}, S{ATK_STATE_EDITABLE}},
                {kGo, ATK_ROLE_PUSH_BUTTON, "Go", S{ATK_STATE_FOCUSABLE, ATK_STATE_FOCUSED},
                 S{ATK_STATE_CHECKED}},
                {kTick, ATK_ROLE_CHECK_BOX, "Coche", S{ATK_STATE_FOCUSABLE, ATK_STATE_CHECKABLE},
                 S{ATK_STATE_CHECKED, ATK_STATE_FOCUSED}},
                {-1, ATK_ROLE_LABEL, "Texte", S{ATK_STATE_SHOWING}, S{ATK_STATE_FOCUSABLE}},
                {-2, ATK_ROLE_IMAGE, "Programme", S{ATK_STATE_SHOWING}, S{ATK_STATE_FOCUSABLE}},
            };
            // The dialog has seven controls and the table six rows: Long is counted here but has
            // no row of its own.
            ASSERT_EQ(atk_object_get_n_accessible_children(top), 7);
            for (std::size_t i = 0; i < table.size(); ++i) {
                Expected const& e = table[i];
                AtkObject* child = atk_object_ref_accessible_child(top, static_cast<gint>(i));
                SCOPED_TRACE(e.name);
                EXPECT_EQ(atk_object_get_role(child), e.role);
                EXPECT_STREQ(atk_object_get_name(child), e.name);
                EXPECT_EQ(atk_object_get_parent(child), top);
                EXPECT_EQ(atk_object_get_index_in_parent(child), static_cast<gint>(i));
                for (AtkStateType s : e.present) {
                    EXPECT_TRUE(Has(child, s)) << atk_state_type_get_name(s);
                }
                for (AtkStateType s : e.absent) {
                    EXPECT_FALSE(Has(child, s)) << atk_state_type_get_name(s);
                }
                bool const text = e.role == ATK_ROLE_TEXT;
                bool const pressable =
                    e.role == ATK_ROLE_PUSH_BUTTON || e.role == ATK_ROLE_CHECK_BOX;
                // A label's text is read as a box's is, but not edited.
                EXPECT_EQ(ATK_IS_TEXT(child), text || e.role == ATK_ROLE_LABEL);
                // This holds for the read-only box as well: it offers the editable interface like
                // the other box, and what tells them apart is the missing ATK_STATE_EDITABLE.
                EXPECT_EQ(ATK_IS_EDITABLE_TEXT(child), text);
                EXPECT_EQ(ATK_IS_IMAGE(child), e.role == ATK_ROLE_IMAGE);
                EXPECT_EQ(ATK_IS_ACTION(child), pressable);
                if (pressable) {
                    EXPECT_EQ(atk_action_get_n_actions(ATK_ACTION(child)), 1);
                    EXPECT_STREQ(atk_action_get_name(ATK_ACTION(child), 0), "click");
                }
                g_object_unref(child);
            }
            // Its box on the dialog is the control's client area.
            gint x = 0;
            gint y = 0;
            gint w = 0;
            gint h = 0;
            atk_component_get_extents(ATK_COMPONENT(Object(kGo)), &x, &y, &w, &h, ATK_XY_WINDOW);
            RECT const box = platform::user::window_box(GetDlgItem(dialog.hwnd, kGo));
            // ATK gives a position and a size, while RECT holds two corners, so the right and
            // bottom edges are computed before comparing.
            EXPECT_EQ((RECT{x, y, x + w, y + h}), box);
            EndDialog(dialog.hwnd, IDOK);
        }});
}

// Follows two objects past the end of their windows. The references taken inside the step keep the
// memory alive, so what is checked afterwards is how a defunct object answers, not whether it
// still exists.
TEST_F(AccessibleTreeTest, ObjectsGoWithTheirWindowsAndNothingDangles) {
    Signals signals;
    signals.WatchChildren(tree->root());
    // The pointers start empty because there is nothing to refer to until the dialog is open, and
    // they are declared out here so that the references outlast Run.
    std::unique_ptr<Ref> top;
    std::unique_ptr<Ref> box;
    Run(dialog, {[&] {
            top = std::make_unique<Ref>(DialogObject());
            box = std::make_unique<Ref>(Object(kBox));
            EXPECT_FALSE(Has(box->object, ATK_STATE_DEFUNCT));
            EndDialog(dialog.hwnd, IDOK);
        }});
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"children 0 dialog", "children 0 dialog"}));
    EXPECT_EQ(atk_object_get_n_accessible_children(tree->root()), 0);
    // A client may go on asking about an object after its window has closed. The answers must then
    // be empty and harmless: no children, an empty name, no enabled state, with defunct as the one
    // sign of what happened.
    for (AtkObject* gone : {top->object, box->object}) {
        EXPECT_TRUE(Has(gone, ATK_STATE_DEFUNCT));
        EXPECT_FALSE(Has(gone, ATK_STATE_ENABLED));
        EXPECT_EQ(atk_object_get_n_accessible_children(gone), 0);
        EXPECT_STREQ(atk_object_get_name(gone), "");
    }
    EXPECT_EQ(TextOf(box->object), "");
    // The request has to be refused outright. Had it been accepted, it would have left input in
    // the display's queue for a window that no longer exists, which the next check would show.
    EXPECT_FALSE(atk_component_grab_focus(ATK_COMPONENT(box->object)));
    EXPECT_EQ(display.pending(), 0u) << "a defunct object queued input";
}

// The click on the check box gives three lines in a fixed order: the box loses the focus, the
// check box gains it, and then it becomes checked. The last change comes from the program, not
// from input, and must be told just the same.
TEST_F(AccessibleTreeTest, FocusAndCheckStatesAreAnnounced) {
    Signals signals;
    Run(dialog, {[&] {
                     for (int id : {kBox, kGo, kTick}) {
                         signals.WatchStates(Object(id));
                     }
                     Click(GetDlgItem(dialog.hwnd, kBox));
                 },
                 [&] { Click(GetDlgItem(dialog.hwnd, kTick)); },
                 [&] {
                     CheckDlgButton(dialog.hwnd, kTick, BST_UNCHECKED);
                     EndDialog(dialog.hwnd, IDOK);
                 }});
    std::vector<std::string> const lines = signals.Take();
    // Ending the dialog may add lines of its own, so the comparison stops after the six that the
    // clicks and CheckDlgButton account for.
    std::vector<std::string> const first(lines.begin(), lines.begin() + 6);
    EXPECT_EQ(first, (std::vector<std::string>{"Go focused off", "a1 focused on", "a1 focused off",
                                               "Coche focused on", "Coche checked on",
                                               "Coche checked off"}));
}

// During a live display a box changes thousands of times a second: its first change is told at
// once, the rest within 50 ms wait and the last of them is told when the 50 ms have passed (the
// display serves the tree as a poll source during a sleep, as during any wait).
// During a replay (one change per 600 ms) each change is told as it happens.
TEST_F(AccessibleTreeTest, BoxTextsAreToldAtMostOncePerIntervalAndTheLastAlways) {
    Signals signals;
    std::vector<std::vector<std::string>> told;
    Run(dialog, {[&] {
            HWND const box = GetDlgItem(dialog.hwnd, kBox);
            signals.WatchText(Object(kBox));
            // "1" is told at once and opens the 50 ms interval; "2" and "3" fall inside it. "2" is
            // overwritten before it is due, so it never shows up in any recorded line.
            for (char const* text : {"1", "2", "3"}) {
                SetWindowTextA(box, text);
            }
            std::vector<pollfd> fds;
            int wait = 1000;
            // The tree lowers the wait it is offered, here from 1000 to 50, so that the display
            // wakes in time to tell the pending text.
            tree->prepare(fds, wait);
            EXPECT_EQ(wait, 50) << "the display's wait ends when the waiting text falls due";
            told.push_back(signals.Take());
            // The pauses test both sides of the limit: after 49 ms nothing may have been told, and
            // one more millisecond makes the text due. The removal then names "1", the last text
            // told, and the insertion names "3".
            Sleep(49);
            told.push_back(signals.Take());
            Sleep(1);
            // A negative wait means no limit, as for poll. With nothing pending the tree must
            // leave it untouched, otherwise an idle display would keep waking up.
            wait = -1;
            tree->prepare(fds, wait);
            EXPECT_EQ(wait, -1) << "a text still waits";
            told.push_back(signals.Take());
            // These changes are 600 ms apart, well beyond the interval, so each is told straight
            // away. Clearing the box gives a removal with no insertion after it, which is why the
            // last group has five lines and not six.
            for (char const* text : {"10", "11", ""}) {
                Sleep(600);
                SetWindowTextA(box, text);
            }
            told.push_back(signals.Take());
            EndDialog(dialog.hwnd, IDOK);
        }});
    EXPECT_EQ(
        told,
        (std::vector<std::vector<std::string>>{
            {"insert 0+1 1"},
            {},
            {"remove 0+1 1", "insert 0+1 3"},
            {"remove 0+1 3", "insert 0+2 10", "remove 0+2 10", "insert 0+2 11", "remove 0+2 11"}}));
}

TEST_F(AccessibleTreeTest, TheTextInterfaceCountsCharactersNotBytes) {
    // The text is "é1": two characters in three bytes. Any offset taken in bytes would show here,
    // as a count or caret of 3 or as a range that starts in the middle of the é.
    Run(dialog, {[&] {
                     Click(GetDlgItem(dialog.hwnd, kBox));
                     display.type("é1");
                 },
                 [&] {
                     AtkText* text = ATK_TEXT(Object(kBox));
                     EXPECT_EQ(atk_text_get_character_count(text), 2);
                     EXPECT_EQ(TextOf(Object(kBox)), "é1");
                     EXPECT_EQ(TextOf(Object(kBox), 1, 2), "1");
                     // An end beyond the text is cut back to its length instead of failing.
                     EXPECT_EQ(TextOf(Object(kBox), 1, 99), "1");
                     EXPECT_EQ(atk_text_get_character_at_offset(text, 0), 0xE9u);
                     // Offset 2 is just past the last character, where the answer is 0 rather than
                     // a character.
                     EXPECT_EQ(atk_text_get_character_at_offset(text, 2), 0u);
                     EXPECT_EQ(atk_text_get_caret_offset(text), 2);
                     EndDialog(dialog.hwnd, IDOK);
                 }});
}

// Pressing, focusing and editing go through the display's queue as a person's input would: what
// assistive technology asks while a handler holds the thread waits for the handler to end.
TEST_F(AccessibleTreeTest, ActionsFocusAndEditingAreQueuedLikeInput) {
    // Both requests are made from inside Long's pause, and both report success at once: success
    // means that the input was accepted, not that it has been carried out.
    during_hold = [&] {
        EXPECT_TRUE(atk_action_do_action(ATK_ACTION(Object(kGo)), 0));
        EXPECT_TRUE(atk_component_grab_focus(ATK_COMPONENT(Object(kBox))));
    };
    Run(dialog,
        {[&] { EXPECT_TRUE(atk_action_do_action(ATK_ACTION(Object(kLong)), 0)); },
         [&] {
             // The order is the point of the test. Go's click and the box's focus notification
             // come after "held", so neither ran inside the handler that was pausing, and they ran
             // in the order in which they were asked for.
             EXPECT_EQ(commands, (std::vector<std::string>{"104/0", "held", "102/0", "100/256"}));
             EXPECT_EQ(GetFocus(), GetDlgItem(dialog.hwnd, kBox));
             // A button has one action, at index 0, so index 1 must be refused.
             EXPECT_FALSE(atk_action_do_action(ATK_ACTION(Object(kGo)), 1));
             atk_editable_text_set_text_contents(ATK_EDITABLE_TEXT(Object(kBox)), "42");
         },
         [&] {
             EXPECT_EQ(TextOf(Object(kBox)), "42");
             gint at = 1;
             // The position is moved past the inserted character immediately, from 1 to 2, while
             // the text itself is read in the next step: the edit goes through the queue, and "42"
             // has become "452" once it has been processed.
             atk_editable_text_insert_text(ATK_EDITABLE_TEXT(Object(kBox)), "5", 1, &at);
             EXPECT_EQ(at, 2);
         },
         [&] {
             EXPECT_EQ(TextOf(Object(kBox)), "452");
             // Removes the range from 0 up to but not including 1, so "452" becomes "52". The
             // insertion into the read-only box goes along in the same step and must leave that
             // box empty.
             atk_editable_text_delete_text(ATK_EDITABLE_TEXT(Object(kBox)), 0, 1);
             gint at = 0;
             atk_editable_text_insert_text(ATK_EDITABLE_TEXT(Object(kReadOnly)), "9", 1, &at);
         },
         [&] {
             EXPECT_EQ(TextOf(Object(kBox)), "52");
             EXPECT_EQ(TextOf(Object(kReadOnly)), "") << "a read-only box was edited";
             // The dialog is disabled before the click is asked for, as it would be under a modal
             // window. The request must then have no effect, because a person's click would have
             // none.
             EnableWindow(dialog.hwnd, FALSE);
             atk_action_do_action(ATK_ACTION(Object(kTick)), 0);
         },
         [&] {
             EXPECT_FALSE(IsDlgButtonChecked(dialog.hwnd, kTick))
                 << "a disabled window took a click";
             EnableWindow(dialog.hwnd, TRUE);
             EndDialog(dialog.hwnd, IDOK);
         }});
}

TEST_F(AccessibleTreeTest, TheOpenSystemMenuIsAMenuWhoseEntriesArePressed) {
    std::unique_ptr<Ref> menu;
    // There is no step that ends the dialog: pressing the menu's entry does it, and the value
    // returned by Run shows which way it ended.
    INT_PTR const result =
        Run(dialog, {[&] { display.key(VK_SPACE, platform::kAlt); },
                     [&] {
                         AtkObject* root = tree->root();
                         ASSERT_EQ(atk_object_get_n_accessible_children(root), 2);
                         // The menu is the application's second child, after the dialog, and not a
                         // child of the dialog. The Ref outlives Run so that the object can be
                         // found defunct afterwards; the reference from the lookup is dropped on
                         // the next line.
                         menu = std::make_unique<Ref>(atk_object_ref_accessible_child(root, 1));
                         g_object_unref(menu->object);
                         EXPECT_EQ(atk_object_get_role(menu->object), ATK_ROLE_MENU);
                         ASSERT_EQ(atk_object_get_n_accessible_children(menu->object), 1);
                         AtkObject* item = atk_object_ref_accessible_child(menu->object, 0);
                         EXPECT_EQ(atk_object_get_role(item), ATK_ROLE_MENU_ITEM);
                         EXPECT_STREQ(atk_object_get_name(item), "Fermer");
                         EXPECT_TRUE(Has(item, ATK_STATE_SELECTED)) << "opened from the keyboard";
                         EXPECT_STREQ(atk_action_get_name(ATK_ACTION(item), 0), "click");
                         EXPECT_TRUE(atk_action_do_action(ATK_ACTION(item), 0));
                         g_object_unref(item);
                     }});
    EXPECT_EQ(result, IDCANCEL) << "the close entry ends the dialog as Cancel";
    EXPECT_TRUE(Has(menu->object, ATK_STATE_DEFUNCT));
    EXPECT_EQ(atk_object_get_n_accessible_children(tree->root()), 0);
}

RECT Extents(AtkObject* object, AtkCoordType coords) {
    gint x = 0;
    gint y = 0;
    gint w = 0;
    gint h = 0;
    atk_component_get_extents(ATK_COMPONENT(object), &x, &y, &w, &h, coords);
    return {x, y, x + w, y + h};
}

RECT CharacterBox(AtkObject* object, gint start, gint end, AtkCoordType coords) {
    AtkTextRectangle r{};
    atk_text_get_range_extents(ATK_TEXT(object), start, end, coords, &r);
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// Screen coordinates are the window's client coordinates moved by where the display put it, and
// follow it when it moves; what is at a point is the child whose box holds it.
TEST_F(AccessibleTreeTest, ExtentsAndHitTestingInScreenAndWindowCoordinates) {
    Run(dialog, {[&] {
            HWND const go = GetDlgItem(dialog.hwnd, kGo);
            RECT const box = platform::user::window_box(go);
            // At the origin, screen and window coordinates coincide, so a mix-up of the two would
            // go unnoticed; the second position tells them apart. Moving an open dialog also shows
            // that the position is not remembered from when it was opened.
            for (POINT const at : {POINT{0, 0}, POINT{333, 236}}) {
                display.move(platform::user::surface_of(dialog.hwnd), at);
                SCOPED_TRACE(at.x);
                EXPECT_EQ(Extents(Object(kGo), ATK_XY_WINDOW), box);
                // The parent of a control is the dialog itself, so coordinates relative to the
                // parent and to the window are the same.
                EXPECT_EQ(Extents(Object(kGo), ATK_XY_PARENT), box);
                EXPECT_EQ(
                    Extents(Object(kGo), ATK_XY_SCREEN),
                    (RECT{box.left + at.x, box.top + at.y, box.right + at.x, box.bottom + at.y}));
                RECT const top = Extents(DialogObject(), ATK_XY_SCREEN);
                EXPECT_EQ(top.left, at.x);
                EXPECT_EQ(top.top, at.y);
                for (gint i = 0; i < atk_object_get_n_accessible_children(DialogObject()); ++i) {
                    AtkObject* child = atk_object_ref_accessible_child(DialogObject(), i);
                    for (AtkCoordType coords : {ATK_XY_SCREEN, ATK_XY_WINDOW}) {
                        RECT const r = Extents(child, coords);
                        // The centre of each child's own box must lead back to that child, in both
                        // coordinate systems. The call returns a new reference or null, hence the
                        // release under a condition.
                        AtkObject* hit = atk_component_ref_accessible_at_point(
                            ATK_COMPONENT(DialogObject()), (r.left + r.right) / 2,
                            (r.top + r.bottom) / 2, coords);
                        EXPECT_EQ(hit, child) << atk_object_get_name(child) << " " << coords;
                        if (hit != nullptr) {
                            g_object_unref(hit);
                        }
                    }
                    g_object_unref(child);
                }
                // One pixel to the left of the dialog lies outside it, so nothing may be found
                // there.
                EXPECT_EQ(atk_component_ref_accessible_at_point(ATK_COMPONENT(DialogObject()),
                                                                at.x - 1, at.y, ATK_XY_SCREEN),
                          nullptr);
            }
            EndDialog(dialog.hwnd, IDOK);
        }});
}

// The caret and the selection read and set through ATK are the box's own, each change told.
TEST_F(AccessibleTreeTest, TheCaretAndTheSelectionAreTheBoxsAndTheirChangesAreTold) {
    Signals signals;
    Run(dialog,
        {[&] {
             signals.WatchCaret(Object(kBox));
             Click(GetDlgItem(dialog.hwnd, kBox));
             display.type("é12");
         },
         [&] {
             AtkText* text = ATK_TEXT(Object(kBox));
             HWND const box = GetDlgItem(dialog.hwnd, kBox);
             EXPECT_EQ(signals.Take(), (std::vector<std::string>{"caret 1", "caret 2", "caret 3"}));
             EXPECT_TRUE(atk_text_set_caret_offset(text, 1));
             // The layer underneath counts bytes and ATK counts characters, so character offset 1
             // is byte offset 2 here. The two calls together check the conversion in both
             // directions.
             EXPECT_EQ(platform::user::caret_of(box), 2u) << "after the two bytes of é";
             EXPECT_EQ(atk_text_get_n_selections(text), 0);
             gint start = -1;
             gint end = -1;
             // With no selection the text returned is null, not an empty string.
             EXPECT_EQ(atk_text_get_selection(text, 0, &start, &end), nullptr);
             EXPECT_TRUE(atk_text_add_selection(text, 1, 3));
             EXPECT_FALSE(atk_text_add_selection(text, 0, 1)) << "one selection at most";
             gchar* selected = atk_text_get_selection(text, 0, &start, &end);
             EXPECT_STREQ(selected, "12");
             g_free(selected);
             EXPECT_EQ(start, 1);
             EXPECT_EQ(end, 3);
             EXPECT_TRUE(atk_text_set_selection(text, 0, 0, 1));
             EXPECT_TRUE(atk_text_remove_selection(text, 0));
             EXPECT_FALSE(atk_text_remove_selection(text, 0));
             EXPECT_EQ(atk_text_get_n_selections(text), 0);
             EXPECT_TRUE(atk_text_add_selection(text, 0, 2));
             // The lines follow the calls above: the caret set to 1; the selection 1 to 3, whose
             // end takes the caret to 3; the change to 0 to 1, caret back to 1; the removal, which
             // leaves the caret alone; and the selection 0 to 2, caret at 2. The refused calls add
             // nothing.
             EXPECT_EQ(signals.Take(), (std::vector<std::string>{
                                           "caret 1", "caret 3", "selection", "caret 1",
                                           "selection", "selection", "caret 2", "selection"}));
             display.type("x");  // typing replaces the selection
         },
         [&] {
             // The selection from 0 to 2 covered "é1", so typing x leaves "x2" with the caret
             // after the x.
             EXPECT_EQ(TextOf(Object(kBox)), "x2");
             EXPECT_EQ(signals.Take(), (std::vector<std::string>{"caret 1", "selection"}));
             EndDialog(dialog.hwnd, IDOK);
         }});
}

// Each character's box lies where the box shows it, one after the other, in both coordinates.
TEST_F(AccessibleTreeTest, CharacterExtentsAreWhereTheBoxShowsThem) {
    Run(dialog,
        {[&] {
             Click(GetDlgItem(dialog.hwnd, kBox));
             display.type("42");
         },
         [&] {
             // The window is moved off the origin so that the screen coordinates below differ from
             // the window's, by 100 across and 50 down.
             display.move(platform::user::surface_of(dialog.hwnd), {100, 50});
             AtkObject* box = Object(kBox);
             RECT const outer = Extents(box, ATK_XY_WINDOW);
             RECT const first = CharacterBox(box, 0, 1, ATK_XY_WINDOW);
             RECT const second = CharacterBox(box, 1, 2, ATK_XY_WINDOW);
             RECT const both = CharacterBox(box, 0, 2, ATK_XY_WINDOW);
             EXPECT_GT(first.right, first.left);
             // Neighbouring characters share an edge, with neither a gap nor an overlap, so the
             // box of the range from 0 to 2 is exactly the two boxes joined.
             EXPECT_EQ(first.right, second.left);
             EXPECT_EQ((RECT{first.left, first.top, second.right, second.bottom}), both);
             EXPECT_TRUE(first.left > outer.left && second.right < outer.right &&
                         first.top >= outer.top && first.bottom <= outer.bottom);
             RECT const screen = CharacterBox(box, 0, 1, ATK_XY_SCREEN);
             EXPECT_EQ(screen.left, first.left + 100);
             EXPECT_EQ(screen.top, first.top + 50);
             gint x = 0;
             gint y = 0;
             gint w = 0;
             gint h = 0;
             atk_text_get_character_extents(ATK_TEXT(box), 1, &x, &y, &w, &h, ATK_XY_WINDOW);
             EXPECT_EQ((RECT{x, y, x + w, y + h}), second);
             AtkText* text = ATK_TEXT(box);
             EXPECT_EQ(
                 atk_text_get_offset_at_point(text, second.left + 1, second.top + 1, ATK_XY_WINDOW),
                 1);
             // The window's offset plus one pixel: 101 across and 51 down from the window
             // coordinates lies just inside the first character on the screen.
             EXPECT_EQ(atk_text_get_offset_at_point(text, first.left + 101, first.top + 51,
                                                    ATK_XY_SCREEN),
                       0);
             // The corner of the control is inside its box but over no character, and that is
             // answered with -1 rather than with the nearest offset.
             EXPECT_EQ(atk_text_get_offset_at_point(text, outer.left, outer.top, ATK_XY_WINDOW),
                       -1);
             EndDialog(dialog.hwnd, IDOK);
         }});
}

// A dialog that becomes active again tells which control has the focus; the texts that the
// control's focus handler writes then are told only where they differ from what was told.
TEST_F(AccessibleTreeTest, ReactivationTellsTheFocusAndOnlyTextsThatChanged) {
    std::string rewritten = "1";
    // The fixture's handler is copied before it is replaced, and the new one captures the copy by
    // value. Reaching it through dialog.answer would make the handler call itself.
    auto const answer = dialog.answer;
    dialog.answer = [&, answer](HWND wnd, UINT message, WPARAM wParam,
                                LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_COMMAND && LOWORD(wParam) == kBox && HIWORD(wParam) == EN_SETFOCUS) {
            // The box is cleared and written again on every gain of focus, so the text changes
            // twice even when it ends up the same. That is the case in which a listener would
            // otherwise hear a removal and an insertion for nothing.
            SetWindowTextA(GetDlgItem(wnd, kBox), "");
            SetWindowTextA(GetDlgItem(wnd, kBox), rewritten.c_str());
            return 0;
        }
        return answer(wnd, message, wParam, lParam);
    };
    Signals signals;
    platform::SurfaceId surface = platform::kNoSurface;
    Run(dialog, {[&] {
                     surface = platform::user::surface_of(dialog.hwnd);
                     signals.WatchText(Object(kBox));
                     signals.WatchStates(Object(kBox));
                     Click(GetDlgItem(dialog.hwnd, kBox));
                 },
                 [&] {
                     // 100 ms is longer than the 50 ms for which a text may wait, so whatever the
                     // first focus caused has been told and can be thrown away before the window
                     // is left and entered again.
                     Sleep(100);
                     signals.Take();
                     display.focus_out(surface);
                     display.focus_in(surface);
                 },
                 [&] {
                     Sleep(100);
                     // The box went from "1" to empty and back to "1". Compared with what was told
                     // last nothing has changed, so the focus lines stand alone; with "2" in the
                     // next round, the difference appears after them.
                     EXPECT_EQ(signals.Take(),
                               (std::vector<std::string>{"a1 focused off", "a1 focused on"}));
                     rewritten = "2";
                     display.focus_out(surface);
                     display.focus_in(surface);
                 },
                 [&] {
                     Sleep(100);
                     EXPECT_EQ(signals.Take(),
                               (std::vector<std::string>{"a1 focused off", "a1 focused on",
                                                         "remove 0+1 1", "insert 0+1 2"}));
                     EndDialog(dialog.hwnd, IDOK);
                 }});
}

// Opened by a click, the menu holds the focus itself until an entry is selected.
TEST_F(AccessibleTreeTest, AMenuOpenedByAClickHoldsTheFocusUntilAnEntryIsSelected) {
    Signals signals;
    Run(dialog, {[&] {
                     signals.WatchChildren(tree->root());
                     RECT const client = platform::user::window_box(dialog.hwnd);
                     // The click lands three pixels inside the lower right corner, a spot that
                     // none of the dialog's controls covers, so it reaches the dialog itself.
                     display.click(platform::user::surface_of(dialog.hwnd), client.right - 3,
                                   client.bottom - 3, platform::MouseButton::right);
                 },
                 [&] {
                     AtkObject* menu = atk_object_ref_accessible_child(tree->root(), 1);
                     ASSERT_NE(menu, nullptr);
                     signals.WatchStates(menu);
                     EXPECT_TRUE(ATK_IS_WINDOW(menu));
                     EXPECT_STREQ(atk_object_get_name(menu), "Vu");
                     EXPECT_TRUE(Has(menu, ATK_STATE_FOCUSABLE));
                     // Unlike a menu opened from the keyboard, this one starts with no entry
                     // selected, so the menu itself has the focus.
                     EXPECT_TRUE(Has(menu, ATK_STATE_FOCUSED));
                     RECT const box = Extents(menu, ATK_XY_SCREEN);
                     EXPECT_GT(box.right - box.left, 0);
                     AtkObject* item = atk_object_ref_accessible_child(menu, 0);
                     signals.WatchStates(item);
                     EXPECT_TRUE(Has(item, ATK_STATE_FOCUSABLE));
                     EXPECT_FALSE(Has(item, ATK_STATE_FOCUSED));
                     display.key(VK_DOWN);
                     g_object_unref(item);
                     g_object_unref(menu);
                 },
                 [&] {
                     // The first line was recorded when the menu opened, since the root has been
                     // watched from before the click. The rest is the effect of the Down key: the
                     // menu, which bears the dialog's name, gives up the focus, and the entry is
                     // selected and then focused.
                     EXPECT_EQ(signals.Take(), (std::vector<std::string>{
                                                   "children 1 menu", "Vu focused off",
                                                   "Fermer selected on", "Fermer focused on"}));
                     display.key(VK_ESCAPE);
                 },
                 [&] { EndDialog(dialog.hwnd, IDOK); }});
}

// The tree made while its windows are already there, as the module makes it once the first frame
// is on the screen: every window gets its object with what happened to it before, and what
// happens from then on is told against that.
class LateTreeTest : public AccessibleTreeTest {
protected:
    // The base fixture makes a tree before any window exists, which is what these tests must not
    // have, so it is removed again here. Until MakeTree is called there is no tree, and Object and
    // DialogObject must not be used.
    void SetUp() override {
        AccessibleTreeTest::SetUp();
        display.remove_poll_source(tree.get());
        tree.reset();
    }
    // Registers the new tree the same way as the base fixture did, so that the inherited TearDown
    // can unregister and destroy it without knowing when it was made.
    void MakeTree() {
        tree = std::make_unique<platform::a11y::AccessibleTree>("Programme", display);
        display.add_poll_source(tree.get());
    }
};

TEST_F(LateTreeTest, WindowsMadeBeforeTheTreeHaveObjectsInTheirStateOfNow) {
    Signals signals;
    Run(dialog,
        {[&] { Click(GetDlgItem(dialog.hwnd, kTick)); },
         [&] {
             Click(GetDlgItem(dialog.hwnd, kBox));
             display.type("é1");
         },
         [&] {
             MakeTree();
             AtkObject* root = tree->root();
             ASSERT_EQ(atk_object_get_n_accessible_children(root), 1);
             AtkObject* top = atk_object_ref_accessible_child(root, 0);
             g_object_unref(top);
             EXPECT_EQ(top, DialogObject());
             EXPECT_TRUE(Has(top, ATK_STATE_ACTIVE));
             EXPECT_TRUE(Has(top, ATK_STATE_SHOWING));
             std::vector<std::pair<AtkRole, char const*>> const children{
                 {ATK_ROLE_TEXT, "a1"},         {ATK_ROLE_TEXT, "b1"},
                 {ATK_ROLE_PUSH_BUTTON, "Go"},  {ATK_ROLE_CHECK_BOX, "Coche"},
                 {ATK_ROLE_LABEL, "Texte"},     {ATK_ROLE_IMAGE, "Programme"},
                 {ATK_ROLE_PUSH_BUTTON, "Long"}};
             ASSERT_EQ(atk_object_get_n_accessible_children(top),
                       static_cast<gint>(children.size()));
             for (std::size_t i = 0; i < children.size(); ++i) {
                 AtkObject* child = atk_object_ref_accessible_child(top, static_cast<gint>(i));
                 EXPECT_EQ(atk_object_get_role(child), children[i].first) << i;
                 EXPECT_STREQ(atk_object_get_name(child), children[i].second);
                 EXPECT_EQ(atk_object_get_index_in_parent(child), static_cast<gint>(i));
                 g_object_unref(child);
             }
             EXPECT_TRUE(Has(Object(kBox), ATK_STATE_FOCUSED)) << "the focus moved there before";
             EXPECT_FALSE(Has(Object(kGo), ATK_STATE_FOCUSED));
             EXPECT_TRUE(Has(Object(kTick), ATK_STATE_CHECKED));
             EXPECT_EQ(TextOf(Object(kBox)), "é1");
             EXPECT_EQ(atk_text_get_caret_offset(ATK_TEXT(Object(kBox))), 2);

             // The signals can be connected just now, after MakeTree, since the objects did not
             // exist before. Repeating the focus must then give the window's activation first and
             // the focused control second.
             signals.WatchActivation(DialogObject());
             signals.WatchStates(Object(kBox));
             signals.WatchText(Object(kBox));
             signals.WatchCaret(Object(kBox));
             tree->tell_focus_again();
             EXPECT_EQ(signals.Take(), (std::vector<std::string>{"Vu activate", "a1 focused on"}));
             display.key(VK_END);  // the caret stays where it was before the tree
         },
         [&] {
             SetWindowTextA(GetDlgItem(dialog.hwnd, kBox), "3");
             // The removal names the text that was typed before the tree was made, so the tree
             // took that text as its starting point. There is also no caret line from the End key:
             // the caret already stood at 2.
             EXPECT_EQ(signals.Take(), (std::vector<std::string>{"remove 0+2 é1", "insert 0+1 3"}));
             EndDialog(dialog.hwnd, IDOK);
         }});
}

TEST_F(LateTreeTest, AnOpenMenuHasItsObjectsAndHoldsTheFocusToldAgain) {
    Signals signals;
    std::unique_ptr<Ref> menu;
    Run(dialog, {[&] { display.key(VK_SPACE, platform::kAlt); },
                 [&] {
                     MakeTree();
                     AtkObject* root = tree->root();
                     ASSERT_EQ(atk_object_get_n_accessible_children(root), 2);
                     menu = std::make_unique<Ref>(atk_object_ref_accessible_child(root, 1));
                     g_object_unref(menu->object);
                     EXPECT_EQ(atk_object_get_role(menu->object), ATK_ROLE_MENU);
                     EXPECT_STREQ(atk_object_get_name(menu->object), "Vu");
                     EXPECT_FALSE(Has(menu->object, ATK_STATE_FOCUSED)) << "an entry is selected";
                     ASSERT_EQ(atk_object_get_n_accessible_children(menu->object), 1);
                     AtkObject* item = atk_object_ref_accessible_child(menu->object, 0);
                     EXPECT_STREQ(atk_object_get_name(item), "Fermer");
                     EXPECT_TRUE(Has(item, ATK_STATE_SELECTED));
                     EXPECT_TRUE(Has(item, ATK_STATE_FOCUSED));
                     signals.WatchActivation(DialogObject());
                     signals.WatchStates(Object(kGo));
                     signals.WatchStates(item);
                     g_object_unref(item);
                     tree->tell_focus_again();
                     // Both focus lines are wanted: the dialog's control is told first and the
                     // selected entry last, so a listener that follows the latest focus ends up on
                     // the entry.
                     EXPECT_EQ(signals.Take(),
                               (std::vector<std::string>{"Vu activate", "Go focused on",
                                                         "Fermer focused on"}));
                     display.key(VK_ESCAPE);
                 },
                 [&] {
                     EXPECT_TRUE(Has(menu->object, ATK_STATE_DEFUNCT));
                     EXPECT_EQ(atk_object_get_n_accessible_children(tree->root()), 1);
                     EndDialog(dialog.hwnd, IDOK);
                 }});
}

TEST_F(LateTreeTest, AModalDialogOverItsOwnerHasItsObjectAfterTheOwners) {
    static int const about_id =
        Register(Dialog("Apropos", 80, 40, {Button(IDOK, "OK", 5, 5, 40, 14)}));
    TestDialog about(about_id);
    auto const answer = dialog.answer;
    dialog.answer = [&, answer](HWND wnd, UINT message, WPARAM wParam,
                                LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_COMMAND && LOWORD(wParam) == kGo && HIWORD(wParam) == BN_CLICKED) {
            // This runs a second modal dialog inside the owner's handler and does not return until
            // it is closed. The outer Run's next step therefore takes place with both dialogs
            // open.
            about.Run(wnd);
            return 0;
        }
        return answer(wnd, message, wParam, lParam);
    };
    Signals signals;
    Run(dialog, {[&] { Click(GetDlgItem(dialog.hwnd, kGo)); },
                 [&] {
                     MakeTree();
                     AtkObject* root = tree->root();
                     ASSERT_EQ(atk_object_get_n_accessible_children(root), 2);
                     AtkObject* owner = atk_object_ref_accessible_child(root, 0);
                     AtkObject* modal = atk_object_ref_accessible_child(root, 1);
                     g_object_unref(owner);
                     g_object_unref(modal);
                     EXPECT_EQ(owner, DialogObject());
                     EXPECT_EQ(modal, tree->object_of(about.hwnd));
                     EXPECT_TRUE(Has(modal, ATK_STATE_MODAL));
                     EXPECT_TRUE(Has(modal, ATK_STATE_ACTIVE));
                     // While the modal dialog is open its owner is neither active nor enabled, and
                     // the tree has to show this although it saw neither change happen.
                     EXPECT_FALSE(Has(owner, ATK_STATE_ACTIVE));
                     EXPECT_FALSE(Has(owner, ATK_STATE_ENABLED));
                     ASSERT_EQ(atk_object_get_n_accessible_children(modal), 1);
                     AtkObject* ok = atk_object_ref_accessible_child(modal, 0);
                     g_object_unref(ok);
                     EXPECT_STREQ(atk_object_get_name(ok), "OK");
                     EXPECT_TRUE(Has(ok, ATK_STATE_FOCUSED));
                     // Watching starts when both dialogs are already in the tree, so the single
                     // line expected in the next step is the departure of the modal one.
                     signals.WatchChildren(root);
                     EXPECT_TRUE(atk_action_do_action(ATK_ACTION(ok), 0));
                 },
                 [&] {
                     EXPECT_EQ(signals.Take(), (std::vector<std::string>{"children 1 dialog"}));
                     EXPECT_TRUE(Has(DialogObject(), ATK_STATE_ACTIVE));
                     EndDialog(dialog.hwnd, IDOK);
                 }});
}

TEST_F(AccessibleTreeTest, EveryObjectNamesItsToolkit) {
    Run(dialog, {[&] {
            for (AtkObject* object : {DialogObject(), Object(kBox), Object(kGo)}) {
                // The attributes come as an allocated list whose first entry must be the toolkit.
                // The strings compared belong to that list, so it is freed after the comparisons.
                AtkAttributeSet* attributes = atk_object_get_attributes(object);
                ASSERT_NE(attributes, nullptr);
                auto const* first = static_cast<AtkAttribute*>(attributes->data);
                EXPECT_STREQ(first->name, "toolkit");
                EXPECT_STREQ(first->value, atk_get_toolkit_name());
                atk_attribute_set_free(attributes);
            }
            EndDialog(dialog.hwnd, IDOK);
        }});
}

}  // namespace
}  // namespace test

namespace test {
namespace {

// A handler that pauses holds the thread: the dialog is busy from its pause until it returns.
TEST_F(AccessibleTreeTest, AHandlerThatPausesKeepsTheWindowBusyUntilItReturns) {
    Signals signals;
    bool busy_in_hold = false;
    // The busy state exists only during the pause and is gone by the next step, so it is sampled
    // from within the pause and kept for checking later.
    during_hold = [&] { busy_in_hold = Has(DialogObject(), ATK_STATE_BUSY); };
    Run(dialog,
        {[&] {
             signals.WatchStates(DialogObject());
             Click(GetDlgItem(dialog.hwnd, kGo));
         },
         [&] {
             // Go's handler returns without pausing, and the dialog must not be called busy for
             // that: otherwise each ordinary click would produce a pair of announcements.
             EXPECT_EQ(signals.Take(), std::vector<std::string>{}) << "a click alone";
             Click(GetDlgItem(dialog.hwnd, kLong));
         },
         [&] {
             EXPECT_TRUE(busy_in_hold);
             EXPECT_FALSE(Has(DialogObject(), ATK_STATE_BUSY));
             EXPECT_EQ(signals.Take(), (std::vector<std::string>{"Vu busy on", "Vu busy off"}));
             EndDialog(dialog.hwnd, IDOK);
         }});
}

// A window's description is read as it opens: it is given until the window is first left.
TEST_F(AccessibleTreeTest, TheDescriptionIsGivenUntilTheWindowIsFirstLeft) {
    Signals signals;
    platform::SurfaceId surface = platform::kNoSurface;
    Run(dialog, {[&] {
                     surface = platform::user::surface_of(dialog.hwnd);
                     platform::user::set_accessible_description(dialog.hwnd, "Comment faire");
                     EXPECT_STREQ(atk_object_get_description(DialogObject()), "Comment faire");
                     signals.WatchProperties(DialogObject());
                     display.focus_out(surface);
                     display.focus_in(surface);
                 },
                 [&] {
                     // By now the window has been left and entered again, and the description
                     // stays empty: coming back does not restore it.
                     EXPECT_STREQ(atk_object_get_description(DialogObject()), "");
                     std::vector<std::string> const told = signals.Take();
                     // Other properties may change as well, so the lines are counted instead of
                     // compared as a whole. Exactly one change of the description is allowed, the
                     // one that cleared it.
                     EXPECT_EQ(std::count(told.begin(), told.end(), "Vu accessible-description"),
                               1);
                     EndDialog(dialog.hwnd, IDOK);
                 }});
}

// Escape out of the menu gives the focus back to the control that had it, told as the toolkits
// tell it once the loop waits again: the window active, then the control focused.
TEST_F(AccessibleTreeTest, EscapeOutOfTheMenuTellsTheFocusBack) {
    Signals signals;
    Run(dialog,
        {[&] {
             RECT const client = platform::user::window_box(dialog.hwnd);
             display.click(platform::user::surface_of(dialog.hwnd), client.right - 3,
                           client.bottom - 3, platform::MouseButton::right);
         },
         [&] {
             // The recorder is connected while the menu is already open, so what it holds later
             // comes from the Escape key and not from the menu's opening.
             signals.WatchActivation(DialogObject());
             signals.WatchStates(Object(kGo));
             display.key(VK_ESCAPE);
         },
         [&] {
             EXPECT_EQ(signals.Take(), (std::vector<std::string>{"Vu activate", "Go focused on"}));
             EndDialog(dialog.hwnd, IDOK);
         }});
}

// The keys of the window's note while a screen reader listens: F2 gives it the screen reader's
// focus (the layer's stays on Go), the arrows, Home and End move its caret, Escape gives the
// focus back; none of them reaches the program.
class NoteTest : public AccessibleTreeTest {
protected:
    void SetUp() override {
        AccessibleTreeTest::SetUp();
        // The key handling is built here because it needs the tree that the base SetUp has just
        // made. emplace returns a reference to the new object inside the optional, and its address
        // is what the display keeps.
        display.set_key_watcher(&note_keys.emplace(*tree, listeners));
    }
    void TearDown() override {
        // The watcher refers to the tree, so the display must let go of it before the base fixture
        // destroys the tree.
        display.set_key_watcher(nullptr);
        AccessibleTreeTest::TearDown();
    }
    // The note has no window to look it up by, so it is recognised by its place: an eighth child
    // after the seven controls, with the role of a text. Without a note the last child is the
    // button Long, and the result is null.
    AtkObject* Note() const {
        gint const n = atk_object_get_n_accessible_children(DialogObject());
        AtkObject* last = atk_object_ref_accessible_child(DialogObject(), n - 1);
        g_object_unref(last);
        return atk_object_get_role(last) == ATK_ROLE_TEXT && n == 8 ? last : nullptr;
    }
    // Returning FALSE leaves the key unconsumed. What the tests need is merely that a listener is
    // registered, since that is the condition under which the note takes keys.
    static gint Listen(AtkKeyEventStruct*, gpointer) { return FALSE; }

    platform::a11y::KeyListeners listeners;
    std::optional<platform::a11y::NoteKeys> note_keys;  // once the tree is made
};

TEST_F(NoteTest, F2GivesTheNoteTheFocusAndItsKeysMoveItsCaret) {
    struct Case {
        UINT key;
        unsigned modifiers;
        gint caret;
    };
    // The cases build on one another, so their order matters. In "Un deux trois" the words begin
    // at 0, 3 and 8 and the text ends at 13: Right goes to 1, Control+Right to 3, End to 13,
    // Control+Left back to 8, Home to 0, and Left at the start stays there.
    Case const cases[] = {{VK_RIGHT, 0, 1}, {VK_RIGHT, platform::kControl, 3},
                          {VK_END, 0, 13},  {VK_LEFT, platform::kControl, 8},
                          {VK_HOME, 0, 0},  {VK_LEFT, 0, 0}};
    listeners.add(Listen, nullptr);
    Signals signals;
    Run(dialog,
        {[&] {
             EXPECT_EQ(Note(), nullptr);
             platform::user::set_accessible_note(dialog.hwnd, "Un deux trois");
             ASSERT_NE(Note(), nullptr);
             EXPECT_EQ(TextOf(Note()), "Un deux trois");
             signals.WatchStates(Note());
             signals.WatchStates(Object(kGo));
             display.key(VK_F2);
         },
         [&] {
             // The second line begins with a space because the note has no name.
             EXPECT_EQ(signals.Take(), (std::vector<std::string>{"Go focused off", " focused on"}));
             EXPECT_TRUE(Has(Note(), ATK_STATE_FOCUSED));
             EXPECT_FALSE(Has(Object(kGo), ATK_STATE_FOCUSED));
             EXPECT_EQ(GetFocus(), GetDlgItem(dialog.hwnd, kGo));
             for (Case const& c : cases) {
                 // The caret is read directly after the key, in the same step: the note's keys are
                 // dealt with as they arrive and do not wait in the queue as the program's input
                 // does.
                 display.key(c.key, c.modifiers);
                 EXPECT_EQ(atk_text_get_caret_offset(ATK_TEXT(Note())), c.caret)
                     << c.key << "/" << c.modifiers;
             }
             display.key(VK_TAB);
             display.key(VK_F2);
             display.key(VK_ESCAPE);
         },
         [&] {
             // Three keys, two lines each. Tab gives the focus back to Go, F2 takes it to the note
             // again, and Escape returns it once more. The program's own focus never moved in all
             // this, as the next check shows.
             EXPECT_EQ(signals.Take(),
                       (std::vector<std::string>{" focused off", "Go focused on", "Go focused off",
                                                 " focused on", " focused off", "Go focused on"}));
             EXPECT_EQ(GetFocus(), GetDlgItem(dialog.hwnd, kGo)) << "no Tab reached it";
             EXPECT_EQ(display.pending(), 0u);
             // An empty note takes the object out of the tree, so the dialog is back to its seven
             // children.
             platform::user::set_accessible_note(dialog.hwnd, "");
             EXPECT_EQ(Note(), nullptr);
             EndDialog(dialog.hwnd, IDOK);
         }});
}

// Without a screen reader listening, F2 and every other key are the program's.
TEST_F(NoteTest, WithoutAListenerEveryKeyIsTheProgramsAndTheNoteIsLeftAlone) {
    Run(dialog, {[&] {
                     platform::user::set_accessible_note(dialog.hwnd, "Un deux trois");
                     // The same key as in the test above, but with no listener added. F2 must
                     // leave the note unfocused, and Tab must do its usual work and take the focus
                     // from Go to the check box, the next control.
                     display.key(VK_F2);
                     display.key(VK_TAB);
                 },
                 [&] {
                     EXPECT_FALSE(Has(Note(), ATK_STATE_FOCUSED));
                     EXPECT_EQ(GetFocus(), GetDlgItem(dialog.hwnd, kTick)) << "the Tab moved on";
                     EndDialog(dialog.hwnd, IDOK);
                 }});
}

}  // namespace
}  // namespace test
