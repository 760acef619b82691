// The modifier state of X key and button events, as the layer's modifier bits.
#pragma once

namespace platform::x11 {

// The layer's modifier bits (kShift, kControl, kAlt) of an X key/button state.
unsigned modifiers(unsigned state);

}  // namespace platform::x11
