// What a launcher hands the program through its environment about this start: the id of an X11
// startup notification (DESKTOP_STARTUP_ID) or a Wayland activation token
// (XDG_ACTIVATION_TOKEN). It belongs to the program's first window, and leaves the environment
// once that window has taken it, so that programs started from here do not take it for theirs.
#pragma once

#include <string>

namespace platform {

class LaunchVariable {
public:
    // Reads the variable `name`; one set to an empty text counts as unset.
    explicit LaunchVariable(char const* name);

    // The launcher's value until a window has taken it; empty after that or without one.
    std::string const& value() const { return value_; }

    // The value, for the first window shown: given once, and removed from the environment.
    std::string take();

private:
    char const* name_;
    std::string value_;
};

}  // namespace platform
