// Invalid areas, painting and presenting. Internal to platform/user.
#pragma once

#include "platform/user/window.h"

namespace platform::user::detail {

// Adds `area` (client coordinates) to the window's invalid area and to its children's.
void invalidate(Window& wnd, RECT const& area, bool erase);
// The whole window and its descendants, to be painted again for a reason of the layer's own: each
// shows what it showed, with the colours of its last paint (Window::as_shown), unless something
// else invalidates it first.
void invalidate_as_shown(Window& wnd, bool erase);
// A control's WM_SETTEXT: the new text (null is empty), to be painted on the next update.
LRESULT set_label(Window& wnd, LPARAM text);
// Sends WM_PAINT to the window if it is invalid, then to its invalid descendants.
void paint_tree(HWND wnd);
// Presents what changed in the top-level window's backing store since the last present.
void present_dirty(Window const& top);
// Paints and presents every invalid window of every shown top-level window.
void paint_all();
// The display shows the top-level window at another scale: it gets a backing store at that
// scale, painted whole as it was shown, which the display shows at once in place of the old one.
void repaint_at_scale(Window& top, double scale);

}  // namespace platform::user::detail
