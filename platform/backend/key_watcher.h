// A key as the display reported it, for a watcher that sees every press and release before the
// layer does: assistive technology takes its own keys this way (a screen reader's commands) and
// hears the others as they come, even while a handler holds the thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace platform {

struct DisplayKey {
    bool pressed = true;
    std::uint32_t keysym = 0;   // as X and XKB number them, after the modifiers; 0 when unknown
    std::uint32_t keycode = 0;  // the hardware code as X numbers it (evdev + 8)
    unsigned state = 0;         // modifier mask as X numbers it: Shift 1, Lock 2, Control 4, Mod1 8
    std::string text;           // what the key types, UTF-8; empty when nothing
    std::uint32_t time = 0;     // milliseconds, the display's clock
    UINT key = 0;               // the layer's virtual key, 0 when it has none
};

class KeyWatcher {
public:
    KeyWatcher() = default;
    KeyWatcher(KeyWatcher const&) = delete;
    KeyWatcher& operator=(KeyWatcher const&) = delete;
    virtual ~KeyWatcher() = default;

    // True when the watcher takes the key: the backend then delivers nothing of it.
    virtual bool key(DisplayKey const& key) = 0;
};

}  // namespace platform
