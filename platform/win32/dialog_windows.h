// Dialog windows from the executable's templates, with the framework's procedure as their window
// procedure from their first message on. Internal to platform/win32.
#pragma once

#include "platform/user/user.h"

namespace platform::win32 {

// The dialog, created hidden unless its template says WS_VISIBLE, after WM_INITDIALOG (with
// `param`); null when it cannot be created.
HWND create_dialog(int templateId, HWND owner, user::DialogProcedure procedure, LPARAM param);

}  // namespace platform::win32
