// What the running program shows, read the way the tests of this folder need it.
#pragma once

#include <string>

#include "platform/types.h"
#include "window/tour_dlg.h"

namespace robustness {

// The board dialog while the program runs, else null.
CTourDlg* BoardDialog();
HWND BoardWindow();
std::string WindowText(HWND wnd);
std::string BoxText(int square);
// The centre of a window, in the client coordinates of its top-level window.
POINT CentreOf(HWND wnd);

}  // namespace robustness
