/*
 * Appends the big image's block and then the small one's to a single vector, turning each pixel
 * from Cairo's premultiplied form to straight alpha on the way.
 */
#include "platform/backend/x11/icon_property.h"

#include <cassert>
#include <cstdint>

namespace platform::x11 {
namespace {

// Undoes Cairo's premultiplication of one channel (at bit `shift`) by alpha, rounding.
std::uint32_t straight_channel(std::uint32_t pixel, unsigned shift, std::uint32_t alpha) {
    std::uint32_t const value = (pixel >> shift) & 0xFF;
    // Adding half of alpha before dividing rounds to nearest: value 64 at alpha 128 gives (16320 +
    // 64) / 128 = 128. alpha must not be zero, which straight_pixel sees to.
    std::uint32_t const straight = (value * 255 + alpha / 2) / alpha;
    // A channel larger than its alpha would come out above 255 and spill into the neighbouring
    // channel's bits.
    return (straight > 255 ? 255 : straight) << shift;
}

std::uint32_t straight_pixel(std::uint32_t pixel) {
    std::uint32_t const alpha = pixel >> 24;
    if (alpha == 0) {
        return 0;
    }
    return (alpha << 24) | straight_channel(pixel, 16, alpha) | straight_channel(pixel, 8, alpha) |
           straight_channel(pixel, 0, alpha);
}

void append_image(std::vector<unsigned long>& out, IconPixels const& image) {
    if (image.width <= 0 || image.height <= 0) {
        return;
    }
    assert(image.argb.size() == std::size_t(image.width) * std::size_t(image.height));
    out.push_back(static_cast<unsigned long>(image.width));
    out.push_back(static_cast<unsigned long>(image.height));
    for (std::uint32_t pixel : image.argb) {
        out.push_back(straight_pixel(pixel));
    }
}

}  // namespace

std::vector<unsigned long> net_wm_icon(IconPixels const& big, IconPixels const& small) {
    std::vector<unsigned long> out;
    append_image(out, big);
    append_image(out, small);
    return out;
}

}  // namespace platform::x11
