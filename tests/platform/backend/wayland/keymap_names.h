// A keyboard given a keymap by its layout and variant names, as tests name one.
#pragma once

#include "platform/backend/wayland/keyboard.h"

namespace wayland_test {

// False when xkbcommon cannot compile that keymap.
bool set_keymap_names(platform::wayland::Keyboard& keyboard, char const* layout,
                      char const* variant);

}  // namespace wayland_test
