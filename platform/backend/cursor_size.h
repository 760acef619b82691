// The pointer's size, one rule for every display backend.
#pragma once

namespace platform {

// The pointer's size in device pixels: the desktop's size (the XCURSOR_SIZE variable, else a
// size the display keeps, such as X11's Xcursor.size resource; either may be null), meant for the
// desktop's own scale and 24 per unit of that scale when neither holds a size from 1 to 1024,
// brought to the surfaces' `scale`, and at least 1.
int cursor_size(char const* size_variable, char const* size_resource, double desktop_scale,
                double scale);

}  // namespace platform
