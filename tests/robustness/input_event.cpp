/*
 * Prints events as C++ expressions that build the same events again. Source picks one lambda for
 * the action held in the variant, and small helpers turn ids, keys, flags and enumerators into the
 * names used in the code. A During holds lists of events, so its lambda goes through List, which
 * calls Source again for each nested event. Arguments equal to a trailing default, such as the
 * left button or no modifiers, are left out.
 */
#include "tests/robustness/input_event.h"

#include <cstdio>

#include "platform/constants.h"
#include "resources/resource.h"

namespace robustness {

namespace {

// Inherits the call operator of every lambda given to it, so that std::visit chooses among them by
// type. An alternative of Action without a matching lambda stops the build.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets Overloaded{...} deduce the lambda types, which have no names to write out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Any id not listed is taken for a box of the board and printed by its distance from the first
// one: IDC_SQUARE_FIRST + 19 becomes SquareBoxId(19). A new control therefore needs its own case
// here.
std::string ControlName(int id) {
    switch (id) {
        case IDC_START:
            return "IDC_START";
        case IDC_RESET:
            return "IDC_RESET";
        case IDC_PROGRESS:
            return "IDC_PROGRESS";
        case IDC_LIVE_DISPLAY:
            return "IDC_LIVE_DISPLAY";
        default:
            return "SquareBoxId(" + std::to_string(id - IDC_SQUARE_FIRST) + ")";
    }
}

std::string KeyName(UINT key) {
    struct Name {
        UINT key;
        char const* name;
    };
    static Name const names[] = {
        {VK_TAB, "VK_TAB"},     {VK_RETURN, "VK_RETURN"}, {VK_ESCAPE, "VK_ESCAPE"},
        {VK_SPACE, "VK_SPACE"}, {VK_F1, "VK_F1"},         {VK_F4, "VK_F4"},
        {VK_LEFT, "VK_LEFT"},   {VK_RIGHT, "VK_RIGHT"},   {VK_UP, "VK_UP"},
        {VK_DOWN, "VK_DOWN"},   {VK_HOME, "VK_HOME"},     {VK_END, "VK_END"},
    };
    for (Name const& n : names) {
        if (n.key == key) {
            return n.name;
        }
    }
    // Virtual-key codes of letters and digits equal their ASCII codes, so 65 prints as 'A'. Other
    // codes without a name fall through to the plain number.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        return std::string("'") + char(key) + "'";
    }
    return std::to_string(key);
}

// Joins the names in table order, whatever order the caller used: shift with alt gives
// "platform::kShift | platform::kAlt". With no known bit set the result is empty, and Key then
// prints no second argument.
std::string ModifierNames(unsigned modifiers) {
    struct Name {
        unsigned bit;
        char const* name;
    };
    static Name const names[] = {
        {platform::kShift, "platform::kShift"},
        {platform::kControl, "platform::kControl"},
        {platform::kAlt, "platform::kAlt"},
    };
    std::string out;
    for (Name const& n : names) {
        if ((modifiers & n.bit) != 0) {
            out += (out.empty() ? "" : " | ") + std::string(n.name);
        }
    }
    return out;
}

// The suffix brings its own comma, so callers append it without a test. The left button is the
// default member value and adds nothing.
std::string ButtonSuffix(MouseButton button) {
    switch (button) {
        case MouseButton::left:
            return "";
        case MouseButton::middle:
            return ", MouseButton::middle";
        case MouseButton::right:
            return ", MouseButton::right";
    }
    return "";
}

std::string TargetName(Target target) {
    switch (target) {
        case Target::active:
            return "Target::active";
        case Target::board:
            return "Target::board";
        case Target::newest:
            return "Target::newest";
    }
    return "";
}

// The value of the enumerator is the index, so this table must keep the order of MenuChoice:
// down_enter is 3 and finds the fourth name.
std::string ChoiceName(MenuChoice choice) {
    static char const* const names[] = {
        "MenuChoice::escape",     "MenuChoice::about_letter", "MenuChoice::close_letter",
        "MenuChoice::down_enter", "MenuChoice::up_enter",     "MenuChoice::click_outside",
    };
    return names[static_cast<std::size_t>(choice)];
}

// A string literal; bytes outside printable ASCII as three-digit octal escapes, which, unlike
// hexadecimal ones, cannot swallow the characters that follow.
std::string Quoted(std::string const& text) {
    std::string out = "\"";
    for (char const c : text) {
        // Plain char may be signed. As an unsigned byte, \303 is 195, which passes the range test
        // below and prints as three octal digits; a negative value would not.
        auto const byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Room for the backslash, three digits and the terminating zero; the highest byte,
            // 255, gives \377.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", unsigned(byte));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The one-line form used inside a During; an empty list gives "{}".
std::string List(std::vector<Event> const& events) {
    std::string out = "{";
    for (std::size_t i = 0; i < events.size(); ++i) {
        out += (i == 0 ? "" : ", ") + Source(events[i]);
    }
    return out + "}";
}

}  // namespace

std::string Source(Event const& event) {
    using std::to_string;
    return std::visit(
        Overloaded{
            [](ClickControl const& e) {
                return "ClickControl{" + ControlName(e.id) + ", " + to_string(e.across) + ", " +
                       to_string(e.down) + ButtonSuffix(e.button) + "}";
            },
            [](ClickAt const& e) {
                return "ClickAt{" + TargetName(e.target) + ", " + to_string(e.x) + ", " +
                       to_string(e.y) + ButtonSuffix(e.button) + "}";
            },
            [](Type const& e) { return "Type{" + Quoted(e.text) + "}"; },
            [](Key const& e) {
                // A key without modifiers prints with one argument, as in Key{VK_TAB}.
                std::string const mods = ModifierNames(e.modifiers);
                return "Key{" + KeyName(e.key) + (mods.empty() ? "" : ", " + mods) + "}";
            },
            [](Space const&) { return std::string("Space{}"); },
            [](SystemMenu const& e) {
                return "SystemMenu{" + std::string(e.by_right_click ? "true" : "false") + ", " +
                       ChoiceName(e.choice) + ", " + to_string(e.count) + "}";
            },
            [](FocusOut const&) { return std::string("FocusOut{}"); },
            [](FocusIn const& e) { return "FocusIn{" + TargetName(e.target) + "}"; },
            [](Minimise const&) { return std::string("Minimise{}"); },
            [](Restore const&) { return std::string("Restore{}"); },
            [](Close const& e) { return "Close{" + TargetName(e.target) + "}"; },
            [](During const& e) {
                return "During{" +
                       std::string(e.trigger == Trigger::sleep ? "Trigger::sleep"
                                                               : "Trigger::present") +
                       ", " + to_string(e.count) + ", " + List(e.now) + ", " + List(e.later) + "}";
            },
        },
        event.action);
}

// The form for a whole session. An empty list still takes two lines, "{" and "}".
std::string Source(std::vector<Event> const& events) {
    std::string out = "{\n";
    for (Event const& event : events) {
        out += "    " + Source(event) + ",\n";
    }
    return out + "}";
}

}  // namespace robustness
