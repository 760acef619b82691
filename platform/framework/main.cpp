// The program's entry point: its windows go to the X11 display named by DISPLAY.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/backend/x11/x11_backend.h"
#include "platform/framework/cwinapp.h"

int main(int, char** argv) {
    platform::x11::WindowClass window_class = platform::x11::window_class_for(argv[0]);
    // Points into window_class, which must therefore stay alive and unchanged while messages are
    // printed with this name.
    char const* const program = window_class.instance.c_str();
    std::unique_ptr<platform::X11Backend> backend;
    try {
        // Opening can fail in two ways: an exception, whose text is printed, or a null pointer,
        // reported below together with the DISPLAY setting. Both exit with 1 before InitInstance
        // runs.
        backend = platform::X11Backend::open(window_class);
    } catch (std::runtime_error const& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
        return 1;
    }
    if (!backend) {
        char const* const display = std::getenv("DISPLAY");
        std::string const which =
            display ? std::string("DISPLAY=") + display : std::string("DISPLAY is not set");
        std::fprintf(stderr,
                     "%s: needs a graphical display, and none could be opened (%s); %s works "
                     "without one\n",
                     program, which.c_str(), CONSOLE_COMPANION);
        return 1;
    }
    // The backend is lent by reference and destroyed only after the application has finished.
    return platform::run_application(*backend);
}
