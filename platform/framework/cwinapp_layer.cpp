// The parts of the application object that rest on the project's window layer: its default
// name, its icons and its start on a display.
#include <cerrno>
#include <cstdio>

#include "platform/framework/application_name.h"
#include "platform/framework/cwinapp.h"
#include "platform/framework/run_application.h"
#include "platform/user/user.h"

char const* platform::framework::default_application_name() {
    return program_invocation_short_name;
}

HICON CWinApp::LoadIcon(UINT id) const {
    return ::LoadIconA(static_cast<int>(id));
}

namespace platform {

int run_application(Backend& backend) {
    CWinApp* const app = AfxGetApp();
    if (app == nullptr) {
        std::fprintf(stderr, "the program has no application object\n");
        return 1;
    }
    user::set_backend(&backend);
    // With FALSE the program is done; the framework runs no loop of its own either way, since
    // every window of this layer runs its own modal loop.
    try {
        app->InitInstance();
    } catch (user::ClosedDuringHold const&) {
        // The desktop closed the window while a handler held the thread: the program's dialogs
        // have ended on the way here, and the program ends as after a normal close.
    }
    int const code = app->ExitInstance();
    user::destroy_remaining_windows();
    user::release_shared_icons();
    return code;
}

}  // namespace platform
