// Menus behind HMENU handles: the system menu of a top-level window and the entries added to it.
// Internal to platform/user.
#pragma once

#include <string>
#include <vector>

#include "platform/user/window.h"

namespace platform::user::detail {

struct MenuItem {
    UINT flags = MF_STRING;
    UINT_PTR id = 0;
    std::string text;  // "&Label\tAccelerator"; empty for a separator
    bool separator() const { return (flags & MF_SEPARATOR) != 0; }
};

// The entry's label: its text before the accelerator, with its '&' marks or without them.
std::string_view label_of(MenuItem const& item);
std::string plain_label(MenuItem const& item);
// A label as it reads: each '&' that marks the next letter dropped ("&&" is one '&').
std::string without_marks(std::string_view label);

struct Menu {
    std::vector<MenuItem> items;
};

HandleTable<Menu, HMENU>& menus();
inline Menu* find_menu(HMENU menu) {
    return menus().find(menu);
}
// The system's own entries of a window's system menu.
HMENU create_system_menu();
void destroy_menu(HMENU menu);

// Shows the menu as a popup surface owned by the window, its top-left corner at `at` (the window's
// client coordinates; the display keeps it on the screen), and tracks it until the user chooses
// an entry or cancels; gives the entry's id, or 0. The window itself is not repainted.
UINT_PTR track_popup(HWND top, HMENU menu, POINT at, bool from_keyboard);
// Opens the window's system menu and sends WM_SYSCOMMAND with the chosen entry.
void open_system_menu(HWND top, POINT at, bool from_keyboard);

}  // namespace platform::user::detail
