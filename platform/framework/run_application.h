// The framework's start on the project's window layer.
#pragma once

#include "platform/backend/backend.h"

namespace platform {

// Runs the program's one application object on that display: InitInstance, then ExitInstance.
// Returns the process's exit code. Used by main and by tests.
int run_application(Backend& backend);

}  // namespace platform
