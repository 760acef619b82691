// The pointer's images as the desktop chooses them: the cursor theme and its size, from the
// environment (XCURSOR_THEME, XCURSOR_SIZE) and, on X11, the resource database (Xcursor.theme,
// Xcursor.size).
#pragma once

#include <string>

namespace platform {

struct CursorTheme {
    std::string name;  // empty: the default theme
    int size = 24;     // device pixels
};

// The theme named by the variable, else by the resource (either may be null or empty). Its size
// is the desktop's (the XCURSOR_SIZE variable, else the Xcursor.size resource; either may be
// null), meant for the desktop's own scale and 24 per unit of that scale when neither holds a
// size from 1 to 1024, brought to the surfaces' `scale`, and at least 1.
CursorTheme cursor_theme(char const* theme_variable, char const* theme_resource,
                         char const* size_variable, char const* size_resource, double desktop_scale,
                         double scale);

// The size part of cursor_theme alone.
int cursor_size(char const* size_variable, char const* size_resource, double desktop_scale,
                double scale);

}  // namespace platform
