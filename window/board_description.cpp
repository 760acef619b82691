/*
 * Attaches kBoardDescription to the dialog's window, which has a handle only once created.
 */
#include "window/board_description.h"

#include "platform/framework/cwnd.h"
#include "platform/user/window_observer.h"

void DescribeBoard(CWnd const& dialog) {
    platform::user::set_accessible_description(dialog.GetSafeHwnd(), kBoardDescription);
}
