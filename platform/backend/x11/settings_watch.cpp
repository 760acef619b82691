#include "platform/backend/x11/settings_watch.h"

#include <string>

namespace platform::x11 {

SettingsWatch::SettingsWatch(Display* display, int screen)
    : display_(display),
      root_(RootWindow(display, screen)),
      selection_(XInternAtom(display, ("_XSETTINGS_S" + std::to_string(screen)).c_str(), False)),
      property_(XInternAtom(display, "_XSETTINGS_SETTINGS", False)),
      manager_message_(XInternAtom(display, "MANAGER", False)) {
    // A new manager's MANAGER message goes to the root window's StructureNotify listeners.
    XSelectInput(display, root_, StructureNotifyMask);
    find_manager();
}

bool SettingsWatch::follow(XEvent const& event) {
    switch (event.type) {
        case ClientMessage:
            if (event.xclient.window != root_ || event.xclient.message_type != manager_message_ ||
                event.xclient.format != 32 || Atom(event.xclient.data.l[1]) != selection_) {
                return false;
            }
            find_manager();
            return true;
        case PropertyNotify:
            if (manager_ == None || event.xproperty.window != manager_ ||
                event.xproperty.atom != property_) {
                return false;
            }
            read();
            return true;
        case DestroyNotify:
            if (manager_ == None || event.xdestroywindow.window != manager_) {
                return false;
            }
            find_manager();
            return true;
        default:
            return false;
    }
}

// With the server grabbed, so that the manager cannot go between finding it, watching it and
// reading its settings.
void SettingsWatch::find_manager() {
    XGrabServer(display_);
    manager_ = XGetSelectionOwner(display_, selection_);
    if (manager_ != None) {
        XSelectInput(display_, manager_, PropertyChangeMask | StructureNotifyMask);
    }
    read();
    XUngrabServer(display_);
    XFlush(display_);  // the other clients wait until the server is theirs again
}

void SettingsWatch::read() {
    settings_.clear();
    if (manager_ == None) {
        return;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* raw = nullptr;
    // After a change the manager may go away before it is read: a BadWindow here is one of the
    // races the backend's error handler lets pass, and leaves nothing read.
    int const status = XGetWindowProperty(display_, manager_, property_, 0, 1 << 16, False,
                                          property_, &type, &format, &count, &remaining, &raw);
    if (status == Success && raw != nullptr && type == property_ && format == 8) {
        settings_.assign(raw, raw + count);
    }
    if (raw != nullptr) {
        XFree(raw);
    }
}

}  // namespace platform::x11
