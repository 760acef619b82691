// What tests look at inside the layer, and the product never asks: how many objects of each kind
// are alive, a font handle's validity, the display surface of a window.
#pragma once

#include "platform/backend/backend.h"
#include "platform/types.h"

namespace platform::gdi {

struct ObjectCounts {
    int dcs = 0;
    int brushes = 0;
    int fonts = 0;
    int icons = 0;
    friend bool operator==(ObjectCounts const&, ObjectCounts const&) = default;
};
ObjectCounts live_objects();

bool is_font(HFONT font);

}  // namespace platform::gdi

namespace platform::user {

// The display surface of the window's top-level window; kNoSurface for a refused handle.
SurfaceId surface_of(HWND wnd);

// Objects alive now: windows, contexts not yet released, brushes and fonts not yet deleted (stock
// ones excluded), icons (LoadIconA's are shared and live until the program ends) and menus.
struct LiveCounts {
    int windows = 0;
    int dcs = 0;
    int brushes = 0;
    int fonts = 0;
    int icons = 0;
    int menus = 0;
    friend bool operator==(LiveCounts const&, LiveCounts const&) = default;
};
LiveCounts live_counts();

}  // namespace platform::user
