// A program's identity on the desktop: the WM_CLASS of its X11 windows and the app id of its
// Wayland surfaces, which desktops match against the program's desktop entry.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct WindowClass {
    std::string instance;  // res_name: the program's file name, e.g. "editor"
    std::string name;      // res_class: the same, capitalised, e.g. "Editor"

    // The Wayland app id: the instance name, as X11 desktops match it.
    std::string const& app_id() const { return instance; }
};

// The class of a program started as `program_path` (its argv[0]).
WindowClass window_class_for(std::string_view program_path);

}  // namespace platform
