// Icons from resource icon groups: palette rows rasterised once into premultiplied ARGB, and drawn
// from the group's best-fitting image at the device size.
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/raster.h"

using platform::IconGroup;
using platform::IconImage;
using platform::IconPixels;
using platform::gdi::detail::CairoPtr;
using platform::gdi::detail::dcs;
using platform::gdi::detail::Icon;
using platform::gdi::detail::icons;

namespace {

constexpr int kBigSize = 32;
constexpr int kSmallSize = 16;

// Gives -1 for any character that is not a lowercase hexadecimal digit, which rasterise leaves
// transparent.
int palette_index(char pixel) {
    if (pixel >= '0' && pixel <= '9') {
        return pixel - '0';
    }
    if (pixel >= 'a' && pixel <= 'f') {
        return pixel - 'a' + 10;
    }
    return -1;
}

// COLORREF keeps red in its lowest byte while Cairo's ARGB32 has blue there, so the channels swap:
// RGB(255, 128, 0), stored as 0x000080FF, becomes 0xFFFF8000. At full alpha the premultiplied
// value is the colour itself.
std::uint32_t opaque_argb(COLORREF colour) {
    return 0xFF000000u | (std::uint32_t(GetRValue(colour)) << 16) |
           (std::uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
}

// A Cairo surface over the pixels, which must outlive it.
CairoPtr<cairo_surface_t> wrap(IconPixels& pixels) {
    return CairoPtr<cairo_surface_t>(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.argb.data()), CAIRO_FORMAT_ARGB32, pixels.width,
        pixels.height, pixels.width * 4));
}

// A whole-number enlargement keeps the drawn pixels sharp; anything else is filtered.
IconPixels scaled(IconPixels source, int size) {
    if (source.width == size && source.height == size) {
        return source;
    }
    IconPixels result{size, size, std::vector<std::uint32_t>(std::size_t(size) * size)};
    // An empty source gives a fully transparent square and never reaches the divisions below.
    if (source.width == 0 || source.height == 0) {
        return result;
    }
    CairoPtr<cairo_surface_t> from = wrap(source);
    CairoPtr<cairo_surface_t> to = wrap(result);
    CairoPtr<cairo_t> cr(cairo_create(to.get()));
    // The scale must be set before the source, because Cairo fixes the pattern to the user space
    // in force when it is set.
    cairo_scale(cr.get(), double(size) / source.width, double(size) / source.height);
    cairo_set_source_surface(cr.get(), from.get(), 0, 0);
    // From 16 to 32 both remainders are 0 and pixels are simply doubled; from 16 to 24, or from 32
    // down to 16, a remainder is left and the filter is used.
    bool const whole = size % source.width == 0 && size % source.height == 0;
    cairo_pattern_set_filter(cairo_get_source(cr.get()),
                             whole ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
    cairo_surface_flush(to.get());
    return result;
}

}  // namespace

namespace platform::gdi {

namespace detail {

// The image nearest in width to `size` (the larger of two as near), scaled to it. An icon has at
// least one image.
IconPixels Icon::fitted(int size) const {
    assert(!images.empty());
    IconPixels const* best = &images.front();
    for (IconPixels const& image : images) {
        int const distance = std::abs(image.width - size);
        int const best_distance = std::abs(best->width - size);
        // With widths 16, 32 and 48, a size of 24 is 8 away from both 16 and 32, and the tie goes
        // to 32.
        if (distance < best_distance || (distance == best_distance && image.width > best->width)) {
            best = &image;
        }
    }
    return scaled(*best, size);
}

// Fitted images are square, so the width alone identifies a cached one. The reference may dangle
// once a later call adds another size to the vector, so use it at once and don't keep it.
IconPixels const& Icon::drawn_at(int size) {
    if (size == kBigSize) {
        return big;
    }
    for (IconPixels const& image : drawn) {
        if (image.width == size) {
            return image;
        }
    }
    drawn.push_back(fitted(size));
    return drawn.back();
}

}  // namespace detail

IconPixels rasterise(IconImage const& image) {
    assert(image.rows.size() == std::size_t(image.height));
    IconPixels pixels{image.width, image.height,
                      std::vector<std::uint32_t>(std::size_t(image.width) * image.height)};
    // The loops check the real row count and row length as well as the declared size, since the
    // asserts vanish in release builds. Pixels without a row character stay 0, which is
    // transparent.
    for (int y = 0; y < image.height && std::size_t(y) < image.rows.size(); ++y) {
        std::string const& row = image.rows[std::size_t(y)];
        assert(row.size() == std::size_t(image.width));
        for (int x = 0; x < image.width && std::size_t(x) < row.size(); ++x) {
            int const index = palette_index(row[std::size_t(x)]);
            assert(index >= 0 || row[std::size_t(x)] == '.');
            if (index >= 0) {
                pixels.argb[std::size_t(y) * image.width + x] =
                    opaque_argb(image.palette[std::size_t(index)]);
            }
        }
    }
    return pixels;
}

HICON create_icon(IconGroup const& group) {
    auto icon = std::make_unique<Icon>();
    for (IconImage const& image : group.images) {
        // Images without area are skipped, and a group with nothing left gives null; this keeps
        // the rule that fitted needs at least one image.
        if (image.width > 0 && image.height > 0) {
            icon->images.push_back(rasterise(image));
        }
    }
    if (icon->images.empty()) {
        return nullptr;
    }
    // Both fixed sizes are picked from the images, so the list must be complete by now.
    icon->big = icon->fitted(kBigSize);
    icon->small = icon->fitted(kSmallSize);
    return icons().add(std::move(icon));
}

IconPixels icon_pixels(HICON handle, int size) {
    Icon const* icon = icons().find(handle);
    if (icon == nullptr || size <= 0) {
        return {};
    }
    // Scales afresh on each call and returns its own copy, leaving the cache that DrawIcon uses
    // alone.
    return icon->fitted(size);
}

}  // namespace platform::gdi

BOOL DrawIcon(HDC dc_handle, int x, int y, HICON icon_handle) {
    auto* dc = dcs().find(dc_handle);
    Icon* icon = icons().find(icon_handle);
    if (dc == nullptr || icon == nullptr) {
        return FALSE;
    }
    platform::gdi::detail::Raster raster(*dc);
    // The size is 32 logical pixels converted to device pixels, so a scaled surface gets an image
    // fitted to its own resolution instead of an enlarged 32-pixel one.
    raster.over(x, y, icon->drawn_at(platform::device_length(kBigSize, raster.scale())));
    return TRUE;
}

BOOL DestroyIcon(HICON icon) {
    return icons().remove(icon);
}
