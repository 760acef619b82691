// Menus: the table, the system menu of a window and the entries appended to it.
#include "platform/user/menus.h"

namespace platform::user::detail {

// The view points into `item.text`, so it must not outlive the item or a change of its text.
// Without a tab, `find` gives npos and `substr` keeps the whole text.
std::string_view label_of(MenuItem const& item) {
    std::string_view const text = item.text;
    return text.substr(0, text.find('\t'));
}

std::string plain_label(MenuItem const& item) {
    return without_marks(label_of(item));
}

// After a mark the next character is copied unseen, so "&&" gives one '&': "A&&B &C" becomes "A&B
// C". A '&' at the very end marks nothing and stays.
std::string without_marks(std::string_view label) {
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && i + 1 < label.size()) {
            ++i;
        }
        out += label[i];
    }
    return out;
}

HandleTable<Menu, HMENU>& menus() {
    static HandleTable<Menu, HMENU> table(kMenuTag);
    return table;
}

HMENU create_system_menu() {
    auto menu = std::make_unique<Menu>();
    menu->items.push_back({MF_STRING, SC_CLOSE, "&Fermer\tAlt+F4"});
    return menus().add(std::move(menu));
}

void destroy_menu(HMENU menu) {
    menus().remove(menu);
}

void open_system_menu(HWND top, POINT at, bool from_keyboard) {
    HMENU const menu = GetSystemMenu(top, FALSE);
    if (menu == nullptr) {
        return;
    }
    UINT_PTR const chosen = track_popup(top, menu, at, from_keyboard);
    if (chosen != 0) {
        SendMessageA(top, WM_SYSCOMMAND, chosen, 0);
    }
}

}  // namespace platform::user::detail

using namespace platform::user::detail;

// With `revert`, the menu goes together with the entries appended to it, and the result is null;
// the next call with FALSE builds a new one. Without it, the menu is made on first use and kept in
// the TopLevel.
HMENU GetSystemMenu(HWND wnd, BOOL revert) {
    Window* w = find(wnd);
    if (w == nullptr || !w->top || (w->style & WS_SYSMENU) == 0) {
        return nullptr;
    }
    TopLevel& top = *w->top;
    if (revert) {
        destroy_menu(top.system_menu);
        top.system_menu = nullptr;
        return nullptr;
    }
    if (top.system_menu == nullptr) {
        top.system_menu = create_system_menu();
    }
    return top.system_menu;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, char const* text) {
    Menu* m = find_menu(menu);
    if (m == nullptr) {
        return FALSE;
    }
    bool const separator = (flags & MF_SEPARATOR) != 0;
    // A separator is stored with id 0 and no text, whatever the caller passed; id 0 is also what
    // open_system_menu takes as "nothing chosen".
    m->items.push_back({flags, separator ? 0 : id, separator || text == nullptr ? "" : text});
    return TRUE;
}

namespace platform::user {

bool is_menu(HMENU menu) {
    return find_menu(menu) != nullptr;
}

}  // namespace platform::user
