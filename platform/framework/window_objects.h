// The framework's objects of windows: the object a window belongs to (a dialog while it runs),
// and the wrappers the framework makes for other windows, kept until the window is destroyed.
// Internal to platform/framework.
#pragma once

#include "platform/types.h"

class CWnd;

namespace platform::framework {

void attach(CWnd& object, HWND wnd);
void detach(CWnd& object);
// The object the window belongs to, or null.
CWnd* owner_object(HWND wnd);
// The wrapper of a window that belongs to no object, made on first use.
CWnd* wrapper(HWND wnd);

}  // namespace platform::framework
