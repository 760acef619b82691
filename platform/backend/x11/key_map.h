// Keyboard translation from X keysyms and modifier state to the layer's virtual keys.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace platform::x11 {

// The virtual key of a keysym (VK_*, 'A'..'Z', '0'..'9'), or 0 when the layer has none for it.
UINT virtual_key(unsigned long keysym);

// The layer's modifier bits (kShift, kControl, kAlt) of an X key/button state.
unsigned modifiers(unsigned state);

// Whether the characters produced by a key are typed text (not a control character such as
// Return, Tab, Backspace or Escape).
bool is_typed_text(std::string_view utf8);

}  // namespace platform::x11
