#include "tests/platform/backend/wayland/keymap_names.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

namespace wayland_test {

// The keymap in the text form that a compositor sends.
bool set_keymap_names(platform::wayland::Keyboard& keyboard, char const* layout,
                      char const* variant) {
    xkb_context* const context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (context == nullptr) {
        return false;
    }
    xkb_rule_names const names{nullptr, nullptr, layout, variant, nullptr};
    xkb_keymap* const keymap =
        xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(context);
    if (keymap == nullptr) {
        return false;
    }
    char* const text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    xkb_keymap_unref(keymap);
    bool const done = text != nullptr && keyboard.set_keymap(text);
    std::free(text);
    return done;
}

}  // namespace wayland_test
