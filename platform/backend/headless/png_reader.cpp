/*
 * Decodes a PNG through cairo into a flat, row by row array of COLORREF, which PngImage::pixel
 * reads with a bounds check.
 */
#include "platform/backend/headless/png_reader.h"

#include <cairo.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include "platform/backend/headless/argb.h"

namespace platform {

COLORREF PngImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") outside a " + std::to_string(width) + " x " +
                                std::to_string(height) + " image");
    }
    return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
}

PngImage read_png(std::string const& path) {
    // Released on every path, including the throws below. Cairo reports a failed load through the
    // status of the surface it returns, not through a null pointer.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy);
    cairo_status_t const status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot read PNG " + path + ": " + cairo_status_to_string(status));
    }
    cairo_format_t const format = cairo_image_surface_get_format(surface.get());
    // Both accepted formats use 32 bits per pixel, which the 4-byte steps below rely on.
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        throw std::runtime_error("cannot read PNG " + path + ": unexpected pixel format");
    }
    PngImage image;
    image.width = cairo_image_surface_get_width(surface.get());
    image.height = cairo_image_surface_get_height(surface.get());
    image.pixels.resize(std::size_t(image.width) * std::size_t(image.height));
    unsigned char const* data = cairo_image_surface_get_data(surface.get());
    int const stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t argb = 0;
            // Source rows are stride bytes apart and may be padded, while the result is packed: in
            // an image 3 wide, (2, 1) goes to entry 5.
            std::memcpy(&argb, data + std::ptrdiff_t(y) * stride + std::ptrdiff_t(x) * 4, 4);
            image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)] =
                colour_of_argb(argb, format == CAIRO_FORMAT_ARGB32);
        }
    }
    return image;
}

// Decodes the whole file on each call; to check several pixels, call read_png once and keep the
// image.
COLORREF read_png_pixel(std::string const& path, int x, int y) {
    return read_png(path).pixel(x, y);
}

}  // namespace platform
