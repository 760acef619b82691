// The input method of the X11 backend, opened after the first frame rather than at connection.
#include <utility>
#include <vector>

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_surface.h"

namespace platform {

void X11Backend::open_input_method() {
    if (input_method_opened_) {
        return;
    }
    input_method_opened_ = true;
    input_method_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    for (auto const& s : surfaces_) {
        attach_input_context(*s);
    }
    // Back at the head of the connection's queue, in their order: the input method answers a
    // composed key with an event of its own put back there, which must come before later keys.
    std::vector<XEvent> held = std::exchange(held_keys_, {});
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        XPutBackEvent(display_, &*it);
    }
}

bool X11Backend::hold_key(XEvent const& event) {
    if (input_method_opened_ || (event.type != KeyPress && event.type != KeyRelease)) {
        return false;
    }
    held_keys_.push_back(event);
    return true;
}

}  // namespace platform
