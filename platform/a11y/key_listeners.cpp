/*
 * Keeps the registered key listeners and offers them each key as an ATK event built from the
 * display's key. The connection is checked before the event is built; once it is gone the list is
 * emptied and the key is left unconsumed.
 */
#include "platform/a11y/key_listeners.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>

namespace platform::a11y {

guint KeyListeners::add(AtkKeySnoopFunc listener, gpointer data) {
    if (listener == nullptr) {
        return 0;
    }
    listeners_.push_back({next_id_, listener, data});
    // Ids start at 1, which leaves 0 to mean that nothing was registered.
    return next_id_++;
}

void KeyListeners::remove(guint id) {
    std::erase_if(listeners_, [id](Listener const& l) { return l.id == id; });
}

AtkKeyEventStruct atk_key_event(DisplayKey const& key, std::string& string) {
    gunichar const c = key.text.empty() ? 0 : g_utf8_get_char_validated(key.text.c_str(), -1);
    bool const control = (key.state & 4u) != 0;
    // With Control held the text is kept even if invisible; otherwise a space, not being a graphic
    // character, goes out as "space".
    if (!key.text.empty() &&
        (control || (c != static_cast<gunichar>(-1) && c != static_cast<gunichar>(-2) &&
                     g_unichar_isgraph(c)))) {
        string = key.text;
    } else {
        std::array<char, 64> name{};
        int const length =
            key.keysym != 0 ? xkb_keysym_get_name(key.keysym, name.data(), name.size()) : -1;
        string = length > 0 ? std::string(name.data()) : key.text;
    }
    AtkKeyEventStruct event{};
    event.type = key.pressed ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    event.state = key.state;
    event.keyval = key.keysym;
    event.length = static_cast<gint>(string.size());
    // The event borrows the caller's buffer, so `string` must outlive it and stay unchanged.
    event.string = string.data();
    event.keycode = static_cast<guint16>(key.keycode);
    event.timestamp = key.time;
    return event;
}

bool KeyListeners::key(DisplayKey const& key) {
    if (listeners_.empty()) {
        return false;
    }
    if (connected_ && !connected_()) {
        listeners_.clear();
        return false;
    }
    std::string string;
    AtkKeyEventStruct event = atk_key_event(key, string);
    // A listener may remove itself (or another) while it runs: each is called from a copy.
    bool consumed = false;
    for (Listener const& l : std::vector<Listener>(listeners_)) {
        // The call stands left of the ||, so a listener is still called after another has consumed
        // the key.
        consumed = l.function(&event, l.data) != 0 || consumed;
    }
    return consumed;
}

}  // namespace platform::a11y
