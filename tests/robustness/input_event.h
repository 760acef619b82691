// What a person does to the running program, one event at a time, in a form that a seeded
// generator produces, a driver performs on the headless display, and that prints as C++ source:
// a failing list pasted into a test replays the same session.
#pragma once

#include <concepts>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/backend/backend.h"

namespace robustness {

using platform::MouseButton;

// Which surface an event goes to, looked up when it is performed.
enum class Target : std::uint8_t {
    active,  // the one with the focus (none after focus_out)
    board,   // the board window
    newest,  // the newest surface: the About box while it is open
};

// A click on a control of the board dialog, at a point given in thousandths of its size.
struct ClickControl {
    int id = 0;
    int across = 500;
    int down = 500;
    MouseButton button = MouseButton::left;
};

// A click at client pixels of a surface, inside its client area or not.
struct ClickAt {
    Target target = Target::active;
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::left;
};

// Text typed into the focused window (UTF-8), one text event per character.
struct Type {
    std::string text;
};

// A key pressed and released, without text.
struct Key {
    UINT key = 0;
    unsigned modifiers = 0;
};

// The space bar as a keyboard gives it: key down, the text " ", key up.
struct Space {};

// How a system-menu session ends.
enum class MenuChoice : std::uint8_t {
    escape,
    about_letter,  // 'A': "&A propos de Sautelon..."
    close_letter,  // 'F': "&Fermer"
    down_enter,    // Down `count` times, then Enter
    up_enter,      // Up `count` times, then Enter
    click_outside,
};

// Opens the system menu of the active surface with Alt+Space, or of the board with a right click
// on its own background, then chooses.
struct SystemMenu {
    bool by_right_click = false;
    MenuChoice choice = MenuChoice::escape;
    int count = 0;
};

struct FocusOut {};  // the user switches to another program
struct FocusIn {     // and back
    Target target = Target::board;
};
struct Minimise {};  // the board window, as the window manager does it
struct Restore {};
struct Close {  // the close box
    Target target = Target::active;
};

// When the hold starts.
enum class Trigger : std::uint8_t {
    sleep,    // the count-th pause of a replay
    present,  // the count-th present (the live display presents every box it writes)
};

struct Event;

// Performs `now`, and gives `later` at the count-th sleep or present that follows within the same
// idle step: input given while a search or a replay holds the thread.
struct During {
    Trigger trigger = Trigger::sleep;
    int count = 1;
    std::vector<Event> now;
    std::vector<Event> later;
};

using Action = std::variant<ClickControl, ClickAt, Type, Key, Space, SystemMenu, FocusOut, FocusIn,
                            Minimise, Restore, Close, During>;

struct Event {
    // Implicit, so that a list of events is written as a list of actions.
    template <class A>
    requires(!std::same_as<std::remove_cvref_t<A>, Event>) Event(A a) : action(std::move(a)) {}
    Action action;
};

// The event as a C++ expression ("ClickControl{IDC_START, 500, 500}") and a list as an
// initializer list, one event per line.
std::string Source(Event const& event);
std::string Source(std::vector<Event> const& events);

}  // namespace robustness
