// A keyboard given a keymap by its layout and variant names, as tests name one.
#pragma once

#include <string>

#include "platform/backend/wayland/keyboard.h"

namespace wayland_test {

// The keymap in the text form that a compositor sends; empty when xkbcommon cannot compile it.
std::string keymap_text(char const* layout, char const* variant);

// False when xkbcommon cannot compile that keymap.
bool set_keymap_names(platform::wayland::Keyboard& keyboard, char const* layout,
                      char const* variant);

}  // namespace wayland_test
