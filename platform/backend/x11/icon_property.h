// The contents of a window's _NET_WM_ICON property.
#pragma once

#include <vector>

#include "platform/backend/backend.h"

namespace platform::x11 {

// For each non-empty image: width, height, then its pixels as straight (not premultiplied)
// 0xAARRGGBB, one per element, as Xlib wants format-32 data (a long per item).
std::vector<unsigned long> net_wm_icon(IconPixels const& big, IconPixels const& small);

}  // namespace platform::x11
