/*
 * Turns backend events into short texts that tests can compare as whole sequences. The describe
 * for one event picks the form by the event's type and leaves keys and buttons to helpers that add
 * their details; the describe for a list applies it to each event in order. The texts leave out
 * the surface, so a test with several surfaces has to sort its events by surface first.
 */
#include "tests/platform/backend/x11/event_text.h"

#include <cstdio>

namespace x11_test {
namespace {

using platform::Event;

std::string modifier_text(unsigned modifiers) {
    std::string text;
    // The order of this table fixes the order in the text, whatever the bits are: shift and alt
    // together read " shift alt". Each name brings its own leading space, so no modifiers add
    // nothing.
    for (auto const& [bit, name] : {std::pair{platform::kShift, " shift"},
                                    {platform::kControl, " ctrl"},
                                    {platform::kAlt, " alt"}}) {
        if (modifiers & bit) {
            text += name;
        }
    }
    return text;
}

std::string key_text(char const* what, Event const& event) {
    // Room for "0x", five digits and the terminating null; key 9 gives "0x09".
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", event.key);
    return std::string(what) + " " + code + modifier_text(event.modifiers);
}

std::string button_text(char const* what, Event const& event) {
    // Indexed by the button's enum value, so the names must stay in the order of the enumerators,
    // and a button beyond these three must not get here.
    static char const* const kNames[] = {"left", "middle", "right"};
    return std::string(what) + " " + kNames[int(event.button)] + " " + std::to_string(event.x) +
           "," + std::to_string(event.y);
}

}  // namespace

std::string describe(Event const& event) {
    switch (event.type) {
        case Event::Type::mouse_down:
            return button_text("press", event);
        case Event::Type::mouse_up:
            return button_text("release", event);
        case Event::Type::mouse_move:
            return "move " + std::to_string(event.x) + "," + std::to_string(event.y);
        case Event::Type::key_down:
            return key_text("down", event);
        case Event::Type::key_up:
            return key_text("up", event);
        case Event::Type::text:
            return "text " + event.text;
        case Event::Type::focus_in:
            return "focus in";
        case Event::Type::focus_out:
            return "focus out";
        case Event::Type::close:
            return "close";
        case Event::Type::minimised:
            return "minimised";
        case Event::Type::restored:
            return "restored";
        case Event::Type::expose:
            return "expose";
        case Event::Type::focus_request:
            return "focus request";
        case Event::Type::scale_changed:
            // std::to_string writes six decimals, so a scale of 2 reads "scale 2.000000".
            return "scale " + std::to_string(event.scale);
        case Event::Type::caret_blink_changed:
            return "caret blink changed";
    }
    // Reached only by a type that has no case above.
    return "?";
}

std::vector<std::string> describe(std::vector<Event> const& events) {
    std::vector<std::string> texts;
    texts.reserve(events.size());
    for (Event const& event : events) {
        texts.push_back(describe(event));
    }
    return texts;
}

}  // namespace x11_test
