// A wrapper over a menu handle.
#pragma once

#include "platform/types.h"

class CMenu {
public:
    // The wrapper of that menu, kept by the layer while the menu lives; nullptr for no menu.
    static CMenu* FromHandle(HMENU menu);

    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, char const* text = nullptr);
    HMENU GetSafeHmenu() const { return m_hMenu; }

    HMENU m_hMenu = nullptr;
};
