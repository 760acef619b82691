// Keysyms (X11's, which xkbcommon's share) and the layer's virtual keys, and the two rules by
// which a key press becomes a key and text on every Unix display.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace platform {

// The virtual key of a keysym (VK_*, 'A'..'Z', '0'..'9'), or 0 when the layer has none for it.
UINT virtual_key(unsigned long keysym);

// The key's virtual key from its unshifted symbol, else from its shifted one: digits on layouts
// that put them on the shifted level (AZERTY) are still the digit keys. A level without a single
// symbol is 0 (NoSymbol).
UINT virtual_key_of_levels(unsigned long unshifted, unsigned long shifted);

// Whether the characters produced by a key are typed text (not a control character such as
// Return, Tab, Backspace or Escape).
bool is_typed_text(std::string_view utf8);

// Whether a key press with these modifiers types `utf8`: typed text, and neither Ctrl nor Alt
// held (those make a shortcut, not text).
bool types_text(unsigned modifiers, std::string_view utf8);

}  // namespace platform
