// The framework's start-up on Windows: it finds the program's one application object, calls
// InitInstance and, once that returns, ExitInstance, whose result is the exit status. The
// program supplies no entry point of its own.
#include "platform/framework/cwinapp.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*command_line*/,
                   int /*show*/) {
    CWinApp* const app = AfxGetApp();
    if (app == nullptr) {
        return 1;  // linked without an application object: nothing to run
    }
    app->InitInstance();
    return app->ExitInstance();
}
