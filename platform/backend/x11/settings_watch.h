// The screen's XSETTINGS manager, followed: a manager that takes the _XSETTINGS_S<screen>
// selection says so with a MANAGER client message on the root window, and rewrites
// _XSETTINGS_SETTINGS on its own window whenever a setting changes.
#pragma once

#include <X11/Xlib.h>

#include <span>
#include <vector>

namespace platform::x11 {

class SettingsWatch {
public:
    // Finds the manager, if any, and reads its settings.
    SettingsWatch(Display* display, int screen);

    // Reads the settings again when the event may have changed them (a new manager, the
    // manager's property rewritten, the manager gone); true when it did.
    bool follow(XEvent const& event);

    // The published settings; empty while there is no manager.
    std::span<unsigned char const> settings() const { return settings_; }

private:
    void find_manager();
    void read();

    Display* display_;
    Window root_;
    Atom selection_;
    Atom property_;
    Atom manager_message_;
    Window manager_ = None;
    std::vector<unsigned char> settings_;
};

}  // namespace platform::x11
