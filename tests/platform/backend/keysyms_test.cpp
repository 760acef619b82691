// Keysyms and their virtual keys, and the two rules of a key press: its key from the unshifted
// symbol else the shifted one, its text only when it is typed text and neither Ctrl nor Alt is
// held.
#include <gtest/gtest.h>

#include "platform/backend/common/keysyms.h"

#include <X11/keysym.h>

#include "platform/backend/backend.h"
#include "platform/constants.h"

namespace {

using platform::is_typed_text;
using platform::virtual_key;

TEST(KeyMap, KeysymsBecomeTheirVirtualKeys) {
    struct Case {
        unsigned long keysym;
        UINT key;
    };
    // Several keysyms share one key: keypad and main keys, left and plain Tab, and both cases of a
    // letter, which give the capital's character code. F12 is written as VK_F1 + 11 because the
    // function keys have consecutive codes.
    Case const cases[] = {
        {XK_Tab, VK_TAB},
        {XK_ISO_Left_Tab, VK_TAB},
        {XK_Return, VK_RETURN},
        {XK_KP_Enter, VK_RETURN},
        {XK_Escape, VK_ESCAPE},
        {XK_space, VK_SPACE},
        {XK_BackSpace, VK_BACK},
        {XK_Delete, VK_DELETE},
        {XK_KP_Delete, VK_DELETE},
        {XK_Left, VK_LEFT},
        {XK_Up, VK_UP},
        {XK_Right, VK_RIGHT},
        {XK_Down, VK_DOWN},
        {XK_KP_Left, VK_LEFT},
        {XK_KP_Down, VK_DOWN},
        {XK_Home, VK_HOME},
        {XK_End, VK_END},
        {XK_KP_Home, VK_HOME},
        {XK_KP_End, VK_END},
        {XK_F1, VK_F1},
        {XK_F4, VK_F4},
        {XK_F10, VK_F10},
        {XK_Menu, VK_APPS},
        {XK_F12, VK_F1 + 11},
        {XK_a, 'A'},
        {XK_z, 'Z'},
        {XK_A, 'A'},
        {XK_Q, 'Q'},
        {XK_0, '0'},
        {XK_9, '9'},
        {XK_Shift_R, VK_SHIFT},
        {XK_Control_L, VK_CONTROL},
        {XK_Alt_L, VK_MENU},
    };
    for (Case const& c : cases) {
        // Printed in hexadecimal, as the keysym headers list them.
        EXPECT_EQ(virtual_key(c.keysym), c.key) << "keysym 0x" << std::hex << c.keysym;
    }
}

TEST(KeyMap, KeysWithoutAVirtualKeyGiveNone) {
    // 0 stands for no symbol at all. F13 gives none although F12 has a key, and an accented letter
    // or a punctuation mark gives none by itself.
    unsigned long const keysyms[] = {XK_eacute,  XK_dead_acute, XK_Multi_key, XK_F13,
                                     XK_Super_L, XK_exclam,     XK_Num_Lock,  0};
    for (unsigned long keysym : keysyms) {
        EXPECT_EQ(virtual_key(keysym), 0u) << "keysym 0x" << std::hex << keysym;
    }
}

TEST(KeyMap, TheUnshiftedSymbolDecidesTheKeyElseTheShiftedOne) {
    struct Case {
        unsigned long unshifted;
        unsigned long shifted;
        UINT key;
    };
    // The shifted symbol counts only when the unshifted one has no key: 1 with an exclamation mark
    // above it is '1' at once, while é with 2 above it falls through to '2'. With é and É neither
    // level has a key, and the result is 0.
    Case const cases[] = {
        {XK_a, XK_A, 'A'},
        {XK_ampersand, XK_1, '1'},  // AZERTY: the digit on the shifted level
        {XK_1, XK_exclam, '1'},
        {XK_Tab, XK_ISO_Left_Tab, VK_TAB},
        {XK_eacute, XK_2, '2'},
        {XK_eacute, XK_Eacute, 0},
        {0, XK_Return, VK_RETURN},  // no single symbol on the first level
        {0, 0, 0},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(platform::virtual_key_of_levels(c.unshifted, c.shifted), c.key)
            << "keysyms 0x" << std::hex << c.unshifted << ", 0x" << c.shifted;
    }
}

TEST(KeyMap, OnlyPrintableCharactersAreTypedText) {
    struct Case {
        char const* text;
        bool typed;
    };
    // The text is UTF-8, so é is two bytes and still counts as typed. Return, Tab, Backspace,
    // Escape and Delete (0x7F) also produce a character, but a control character is not text, and
    // neither is an empty string.
    Case const cases[] = {
        {"a", true},   {" ", true},     {"\xC3\xA9", true},  // é
        {"", false},   {"\r", false},   {"\t", false},
        {"\b", false}, {"\x1B", false}, {"\x7F", false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(is_typed_text(c.text), c.typed) << "text \"" << c.text << '"';
    }
}

TEST(KeyMap, TextIsTypedOnlyWithoutControlOrAlt) {
    struct Case {
        unsigned modifiers;
        char const* text;
        bool typed;
    };
    // Both conditions have to hold. Shift alone lets "A" through, but Shift with Alt does not,
    // since Alt is enough to refuse it; "\r" is refused with no modifier held, because it is not
    // typed text.
    Case const cases[] = {
        {0, "a", true},
        {platform::kShift, "A", true},
        {platform::kControl, "a", false},
        {platform::kAlt, "a", false},
        {platform::kShift | platform::kAlt, "A", false},
        {0, "\r", false},
        {platform::kShift, "", false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(platform::types_text(c.modifiers, c.text), c.typed)
            << "modifiers " << c.modifiers << " text \"" << c.text << '"';
    }
}

}  // namespace
