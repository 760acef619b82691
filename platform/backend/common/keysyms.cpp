/*
 * Translates keysyms to virtual keys through one table of ranges, and judges from the modifiers
 * and the bytes produced whether a press is text. virtual_key_of_levels goes through the table
 * once or twice, and types_text adds a test of the modifiers to is_typed_text. Nothing here keeps
 * state, so the functions can be called in any order.
 */
#include "platform/backend/common/keysyms.h"

#include <X11/keysym.h>

#include <algorithm>
#include <array>

#include "platform/backend/backend.h"
#include "platform/constants.h"

namespace platform {
namespace {

struct KeyRange {
    unsigned long first;  // keysyms first..last map to key..key+(last-first)
    unsigned long last;
    UINT key;
};

// A range works only where both sides run in the same order without gaps. Small and capital
// letters lead to the same keys, and a lone key is a range whose ends are equal.
constexpr std::array kKeyRanges{
    KeyRange{XK_a, XK_z, 'A'},
    KeyRange{XK_A, XK_Z, 'A'},
    KeyRange{XK_0, XK_9, '0'},
    KeyRange{XK_F1, XK_F12, VK_F1},
    KeyRange{XK_Tab, XK_Tab, VK_TAB},
    KeyRange{XK_ISO_Left_Tab, XK_ISO_Left_Tab, VK_TAB},
    KeyRange{XK_Return, XK_Return, VK_RETURN},
    KeyRange{XK_KP_Enter, XK_KP_Enter, VK_RETURN},
    KeyRange{XK_Escape, XK_Escape, VK_ESCAPE},
    KeyRange{XK_space, XK_space, VK_SPACE},
    KeyRange{XK_BackSpace, XK_BackSpace, VK_BACK},
    KeyRange{XK_Delete, XK_Delete, VK_DELETE},
    KeyRange{XK_KP_Delete, XK_KP_Delete, VK_DELETE},
    KeyRange{XK_Left, XK_Down, VK_LEFT},  // Left, Up, Right, Down, in VK order
    KeyRange{XK_KP_Left, XK_KP_Down, VK_LEFT},
    KeyRange{XK_Home, XK_Home, VK_HOME},
    KeyRange{XK_KP_Home, XK_KP_Home, VK_HOME},
    KeyRange{XK_End, XK_End, VK_END},
    KeyRange{XK_KP_End, XK_KP_End, VK_END},
    KeyRange{XK_Shift_L, XK_Shift_L, VK_SHIFT},
    KeyRange{XK_Shift_R, XK_Shift_R, VK_SHIFT},
    KeyRange{XK_Control_L, XK_Control_L, VK_CONTROL},
    KeyRange{XK_Control_R, XK_Control_R, VK_CONTROL},
    KeyRange{XK_Alt_L, XK_Alt_L, VK_MENU},
    KeyRange{XK_Alt_R, XK_Alt_R, VK_MENU},
    KeyRange{XK_Menu, XK_Menu, VK_APPS},
};

}  // namespace

UINT virtual_key(unsigned long keysym) {
    for (KeyRange const& range : kKeyRanges) {
        if (keysym >= range.first && keysym <= range.last) {
            // XK_F5 lies 4 past XK_F1, so it gives VK_F1 + 4, which is VK_F5.
            return range.key + UINT(keysym - range.first);
        }
    }
    return 0;
}

UINT virtual_key_of_levels(unsigned long unshifted, unsigned long shifted) {
    // On AZERTY the ampersand finds no range and gives 0, then the shifted XK_1 gives '0' + 1, the
    // key '1'.
    if (UINT const key = virtual_key(unshifted)) {
        return key;
    }
    return virtual_key(shifted);
}

bool is_typed_text(std::string_view utf8) {
    if (utf8.empty()) {
        return false;
    }
    return std::ranges::none_of(utf8, [](char c) {
        // Where char is signed, the bytes of é (C3 A9) are negative and would pass for control
        // characters below 0x20.
        auto const byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

bool types_text(unsigned modifiers, std::string_view utf8) {
    return (modifiers & (kControl | kAlt)) == 0 && is_typed_text(utf8);
}

}  // namespace platform
