/*
 * Checks that the X state mask is turned into the platform's modifier flags, with a table of
 * single masks, a combination, and masks that must leave no flag behind.
 */
#include <gtest/gtest.h>

#include "platform/backend/x11/key_map.h"

#include <X11/X.h>

#include "platform/backend/backend.h"

namespace {

using platform::x11::modifiers;

TEST(KeyMap, ModifierStateBecomesShiftControlAlt) {
    struct Case {
        unsigned state;
        unsigned expected;
    };
    Case const cases[] = {
        {0, 0},
        {ShiftMask, platform::kShift},
        {ControlMask, platform::kControl},
        {Mod1Mask, platform::kAlt},
        {ShiftMask | ControlMask | Mod1Mask,
         platform::kShift | platform::kControl | platform::kAlt},
        {LockMask | Mod2Mask | Mod4Mask | Button1Mask, 0},  // caps/num lock, super, buttons
    };
    for (Case const& c : cases) {
        // Compared for equality, so an extra flag fails as well as a missing one.
        EXPECT_EQ(modifiers(c.state), c.expected) << "state 0x" << std::hex << c.state;
    }
}

}  // namespace
