#include "platform/backend/x11/connection_lost.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/text/escaped_text.h"

namespace platform::x11 {
namespace {

// Xlib's handler takes no data of its own: the name is the process's.
std::string g_program;

// The end of the connection found by a read leaves errno unset, or as the last read that found
// nothing to read set it.
char const* reason(int error) {
    return error == 0 || error == EAGAIN ? "the server closed it" : std::strerror(error);
}

// Xlib's own handler words this by errno, on one line or on two; the layer cannot unwind the
// program from inside Xlib, so the process ends here, as it would in Xlib's handler.
int on_lost_connection(Display* display) {
    int const error = errno;
    std::fprintf(stderr, "%s: lost the connection to the X display %s (%s)\n", g_program.c_str(),
                 text::escaped(DisplayString(display)).c_str(), reason(error));
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

void end_on_lost_connection(std::string program) {
    g_program = std::move(program);
    XSetIOErrorHandler(on_lost_connection);
}

}  // namespace platform::x11
