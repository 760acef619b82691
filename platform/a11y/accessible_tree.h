// One accessible object per window of the layer, kept in step with the layer's notifications,
// and the events that tell assistive technology what changed: windows created, shown, activated
// and destroyed, the focus, a check box's state, texts. A box's text is reported at most once per
// 50 ms (a live search changes boxes a quarter of a million times), and its last text always: the
// tree is a poll source of the display, so a waiting text is told on time while the loop waits and
// while a handler holds the thread.
#pragma once

#include "platform/a11y/atk_headers.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/a11y/accessible_object.h"
#include "platform/a11y/text_coalescer.h"
#include "platform/backend/backend.h"
#include "platform/backend/poll_source.h"
#include "platform/user/window_observer.h"

namespace platform::a11y {

class AccessibleTree final : public user::WindowObserver, public PollSource {
public:
    static constexpr std::chrono::milliseconds kTextInterval{50};

    // Observes the layer from now on, under the application's name, with an object for every
    // window that exists already (an open popup menu included) and for every one made later.
    // Text changes are coalesced by the time of `clock` (the backend the tree is served with).
    AccessibleTree(std::string application_name, Backend const& clock);
    ~AccessibleTree() override;
    AccessibleTree(AccessibleTree const&) = delete;
    AccessibleTree& operator=(AccessibleTree const&) = delete;

    AtkObject* root() const { return root_; }
    AtkObject* object_of(HWND wnd) const;  // null when the window has none
    std::string const& application_name() const { return application_name_; }

    // What the objects ask.
    std::vector<AtkObject*> children_of(AccessibleObject const& object) const;
    std::vector<AtkObject*> top_level_objects() const;
    std::string name_of(AccessibleObject const& object) const;
    // The object's box in its top-level window's client coordinates (the popup's for a menu and
    // its entries).
    RECT box_of(AccessibleObject const& object) const;
    // What to add to those coordinates for the kind asked for: the screen (where the window
    // lies), the window (nothing) or the parent (its corner taken away).
    POINT offset_of(AccessibleObject const& object, AtkCoordType coords) const;
    // The child of the object (a window, the menu) whose box holds the point, or null.
    AtkObject* child_at(AccessibleObject const& object, POINT point, AtkCoordType coords) const;
    bool item_selected(int item) const { return popup_.open && popup_.selected == item; }
    bool item_is_separator(int item) const;
    bool popup_open() const { return popup_.open; }
    // The open menu holds the focus itself while none of its entries is selected (as it opens,
    // and opened by a click); the selected entry holds it otherwise.
    bool menu_focused() const { return popup_.open && popup_.selected == -1; }
    // Presses the object (a button, a check box, a menu entry) as a click would.
    bool press(AccessibleObject const& object) const;

    // What assistive technology reads of the object beyond its name: a top-level window's
    // description is given until the window is first left (it is read as the window opens, not
    // again each time the window becomes active).
    std::string description_of(AccessibleObject const& object) const;

    // The top-level window's note (see user::set_accessible_note): whether it holds the focus of
    // assistive technology (the window's control keeps the layer's), its caret, in characters.
    bool note_focused(HWND top) const;
    gint note_caret(HWND top) const;
    // Gives the note's focus to it or back to the window's control; false when it has no note.
    bool focus_note(HWND top, bool focused);
    void move_note_caret(HWND top, gint caret);

    // Tells again which window is active and which control (or entry of the open menu) has the
    // focus, for listeners that came after they were told: the windows exist before the tree
    // does, and the bridge hears of its first listeners only once the loop runs.
    void tell_focus_again() const;

    // The wait ends when the next waiting text falls due; then the texts due are told.
    void prepare(std::vector<pollfd>& fds, int& timeout_ms) override;
    void dispatch(std::span<pollfd const> fds) override;

    void created(HWND wnd) override;
    void destroyed(HWND wnd) override;
    void shown(HWND top, bool visible) override;
    void text_changed(HWND wnd) override;
    void focus_changed(HWND lost, HWND gained) override;
    void check_changed(HWND button) override;
    void activated(HWND top, bool active) override;
    void popup_opened(HWND top, HMENU menu, std::span<RECT const> boxes) override;
    void popup_selected(int item) override;
    void popup_closed() override;
    void caret_moved(HWND edit) override;
    void announced(HWND top, std::string const& text) override;
    void note_changed(HWND top) override;
    void busy_changed(HWND top, bool busy) override;

private:
    struct Popup {
        bool open = false;
        std::vector<std::string> labels;
        std::vector<RECT> boxes;
        std::string name;  // the menu's: its window's
        int selected = -1;
        AtkObject* menu = nullptr;
        std::vector<AtkObject*> items;
    };

    // The window's object, under its parent's (null when the parent has none); not yet told.
    AtkObject* add_object(HWND wnd);
    // Objects for the window and all its descendants, parents first.
    void adopt(HWND wnd);
    void report_text(HWND edit);
    void tell_focus_after_popup();
    void drop_popup();
    void tell_texts_held_back();

    // What a top-level window has beside its controls (accessible_extras.cpp), made when first
    // needed: its status bar with the notification that tells what is announced, and its note.
    struct Extras {
        AtkObject* bar = nullptr;
        AtkObject* notification = nullptr;
        std::string announced;
        AtkObject* note = nullptr;
        bool note_focused = false;
        gint note_caret = 0;
        bool described = false;  // the window's description has been given out and left
    };
    Extras const* extras_of(HWND top) const;
    // The window's extra objects that follow its controls (its note), and the status bars, which
    // follow the top-level windows and the open menu.
    std::vector<AtkObject*> extra_children(HWND top) const;
    std::vector<AtkObject*> status_bars() const;
    std::string extra_name(AccessibleObject const& object) const;
    void add_extra(HWND top, AtkObject*& slot, ObjectKind kind, AtkObject* parent);
    void drop_extras(HWND top);
    void description_told(HWND top);
    // The layer's focus moved, or the window was left: the note, if it had the focus, has it no
    // more.
    void leave_note(HWND top);

    // An edit's caret and selection as last told, in characters.
    struct Caret {
        gint caret = 0;
        gint start = 0;
        gint end = 0;
    };
    static Caret caret_now(HWND edit);  // as the edit has them now

    std::string application_name_;
    Backend const& clock_;
    AtkObject* root_;
    std::unordered_map<HWND, AtkObject*> objects_;
    std::vector<HWND> top_levels_;  // with an object, in creation order
    std::unordered_map<HWND, std::string> reported_;
    TextCoalescer<HWND> coalescer_{kTextInterval};
    std::unordered_map<HWND, Caret> carets_;
    // A window becoming active again gives the focus back to its control, whose handler may
    // rewrite texts: what changes then is told when the loop next waits, and only what differs
    // from what was told.
    bool holding_texts_ = false;
    std::vector<HWND> held_texts_;
    // A closed menu gives the focus back to its window's control: told when the loop next waits,
    // as the toolkits tell it (the window active again, then its focused control), unless another
    // window took over meanwhile (the dialog an entry opened tells its own).
    HWND refocus_after_popup_ = nullptr;
    Popup popup_;
    std::unordered_map<HWND, Extras> extras_;
};

}  // namespace platform::a11y
