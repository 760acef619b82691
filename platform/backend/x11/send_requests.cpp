#include "platform/backend/x11/send_requests.h"

// Xlib's interface for extensions: _XSend sends the buffered requests and the given data.
#include <X11/Xlibint.h>

namespace platform::x11 {

void send_requests(Display* display) {
    LockDisplay(display);
    _XSend(display, nullptr, 0);
    UnlockDisplay(display);
}

}  // namespace platform::x11
