/*
 * Hands out shared CMenu wrappers for live menu handles from a static pool and appends items
 * through them.
 */
#include "platform/framework/cmenu.h"

#include <memory>
#include <vector>

#include "platform/user/user.h"

CMenu* CMenu::FromHandle(HMENU menu) {
    if (!platform::user::is_menu(menu)) {
        return nullptr;
    }
    // Menus die with their windows: a wrapper whose menu is gone serves again.
    static std::vector<std::unique_ptr<CMenu>> wrappers;
    CMenu* reusable = nullptr;
    for (auto const& w : wrappers) {
        if (w->m_hMenu == menu) {
            return w.get();
        }
        if (reusable == nullptr && !platform::user::is_menu(w->m_hMenu)) {
            reusable = w.get();
        }
    }
    if (reusable == nullptr) {
        wrappers.push_back(std::make_unique<CMenu>());
        reusable = wrappers.back().get();
    }
    // A wrapper obtained for a destroyed menu may now stand for this one, so callers must not keep
    // the pointer past its menu's life.
    reusable->m_hMenu = menu;
    return reusable;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, char const* text) {
    return ::AppendMenuA(m_hMenu, flags, id, text);
}
