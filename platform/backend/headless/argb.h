// One pixel of a Cairo image (premultiplied ARGB, or RGB24 without alpha) as a COLORREF.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

inline COLORREF colour_of_argb(std::uint32_t pixel, bool has_alpha = true) {
    std::uint32_t const alpha = has_alpha ? pixel >> 24 : 0xFF;
    if (alpha == 0) {
        return RGB(0, 0, 0);
    }
    auto const channel = [&](int shift) {
        std::uint32_t const value = (pixel >> shift) & 0xFF;
        return BYTE(alpha == 0xFF ? value : (value * 255 + alpha / 2) / alpha);
    };
    return RGB(channel(16), channel(8), channel(0));
}

}  // namespace platform
