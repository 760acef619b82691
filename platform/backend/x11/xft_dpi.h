// The display's resolution as desktops publish it: the Xft.dpi resource.
#pragma once

#include <string_view>

namespace platform::x11 {

// The rounded Xft.dpi value found in a resource database string (XResourceManagerString), or
// `fallback` when it is absent or not a sensible number.
int xft_dpi(std::string_view resources, int fallback);

}  // namespace platform::x11
