/*
 * Turns a logical rectangle into device pixels, rounding outward so that partly covered pixels are
 * included, then clamping to the given size: at scale 1.25, the span 3 to 5 becomes 3 to 7.
 */
#include "platform/backend/wayland/wayland_surface.h"

#include <algorithm>
#include <cmath>

namespace platform::wayland {

RECT device_rect(RECT const& logical, double scale, int width, int height) {
    auto down = [scale](LONG v) { return LONG(std::floor(double(v) * scale)); };
    auto up = [scale](LONG v) { return LONG(std::ceil(double(v) * scale)); };
    return {std::clamp<LONG>(down(logical.left), 0, width),
            std::clamp<LONG>(down(logical.top), 0, height),
            std::clamp<LONG>(up(logical.right), 0, width),
            std::clamp<LONG>(up(logical.bottom), 0, height)};
}

}  // namespace platform::wayland
