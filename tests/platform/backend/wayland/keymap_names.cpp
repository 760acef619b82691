/*
 * Compiles a keymap from layout and variant names with xkbcommon, writes it out as text and gives
 * that text to a Keyboard; an empty string stands for failure.
 */
#include "tests/platform/backend/wayland/keymap_names.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <string>

namespace wayland_test {

std::string keymap_text(char const* layout, char const* variant) {
    xkb_context* const context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (context == nullptr) {
        return {};
    }
    // Null rules, model and options select xkbcommon's defaults.
    xkb_rule_names const names{nullptr, nullptr, layout, variant, nullptr};
    xkb_keymap* const keymap =
        xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // The keymap holds its own reference to the context.
    xkb_context_unref(context);
    if (keymap == nullptr) {
        return {};
    }
    char* const text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    xkb_keymap_unref(keymap);
    std::string result = text != nullptr ? text : "";
    // The caller owns this string; freeing null does nothing.
    std::free(text);
    return result;
}

bool set_keymap_names(platform::wayland::Keyboard& keyboard, char const* layout,
                      char const* variant) {
    std::string const text = keymap_text(layout, variant);
    return !text.empty() && keyboard.set_keymap(text);
}

}  // namespace wayland_test
