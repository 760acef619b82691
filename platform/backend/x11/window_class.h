// The WM_CLASS of a program's windows, which desktops match against the program's desktop entry.
#pragma once

#include <string>
#include <string_view>

namespace platform::x11 {

struct WindowClass {
    std::string instance;  // res_name: the program's file name, e.g. "editor"
    std::string name;      // res_class: the same, capitalised, e.g. "Editor"
};

// The class of a program started as `program_path` (its argv[0]).
WindowClass window_class_for(std::string_view program_path);

}  // namespace platform::x11
