/*
 * Tests the Shift, Control and Mod1 bits separately, so combinations add up; Mod1 counts as Alt,
 * and other bits are dropped.
 */
#include "platform/backend/x11/key_map.h"

#include <X11/X.h>

#include "platform/backend/backend.h"

namespace platform::x11 {

unsigned modifiers(unsigned state) {
    unsigned result = 0;
    if (state & ShiftMask) {
        result |= kShift;
    }
    if (state & ControlMask) {
        result |= kControl;
    }
    if (state & Mod1Mask) {
        result |= kAlt;
    }
    return result;
}

}  // namespace platform::x11
