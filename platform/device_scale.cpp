/*
 * Converts lengths, edges and rectangles between logical and device pixels, and works out the
 * scale for it. Areas that must be covered round outward, and presented_rect then clips the result
 * to the buffer, while device_edge rounds to the nearest edge. kSlack is taken off before rounding
 * up and added before rounding down, so that floating-point noise does not shift a result by a
 * pixel.
 */
#include "platform/device_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {

namespace {

// Products such as 3 * 1.1 land a hair above a whole number; that is not a further pixel.
constexpr double kSlack = 1e-9;

}  // namespace

std::optional<double> parse_scale(std::string_view text) {
    double value = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "1.5x" fails because the number must use up the whole text. The negated comparisons also
    // reject a NaN, for which every comparison is false.
    if (error != std::errc{} || end != text.data() + text.size() || !(value >= kMinScale) ||
        !(value <= kMaxScale)) {
        return std::nullopt;
    }
    return value;
}

double scale_for_dpi(double dpi) {
    // 120 dpi gives 5 quarters, 1.25; 72 gives 0.75, which the clamp raises to 1.
    double const quarters = std::round(dpi / 96.0 * 4.0) / 4.0;
    return std::clamp(quarters, kMinScale, kMaxScale);
}

int device_length(int logical, double scale) {
    return static_cast<int>(std::ceil(logical * scale - kSlack));
}

LONG device_edge(LONG logical, double scale) {
    // Halves go up on both sides of zero: at scale 1.5, 1 gives 2 and -1 gives -1.
    return static_cast<LONG>(std::floor(logical * scale + 0.5));
}

RECT device_rect(RECT const& logical, double scale) {
    return {device_edge(logical.left, scale), device_edge(logical.top, scale),
            device_edge(logical.right, scale), device_edge(logical.bottom, scale)};
}

RECT device_rect_outward(RECT const& logical, double scale) {
    auto const down = [scale](LONG v) { return static_cast<LONG>(std::floor(v * scale + kSlack)); };
    auto const up = [scale](LONG v) { return static_cast<LONG>(std::ceil(v * scale - kSlack)); };
    return {down(logical.left), down(logical.top), up(logical.right), up(logical.bottom)};
}

RECT clipped_to(RECT const& device, int width, int height) {
    // A rectangle wholly outside becomes empty: 120..150 in a width of 100 turns into 100..100.
    return {std::clamp<LONG>(device.left, 0, width), std::clamp<LONG>(device.top, 0, height),
            std::clamp<LONG>(device.right, 0, width), std::clamp<LONG>(device.bottom, 0, height)};
}

RECT presented_rect(RECT const& logical, double scale, int width, int height) {
    return clipped_to(device_rect_outward(logical, scale), width, height);
}

LONG logical_coordinate(LONG device, double scale) {
    // Floor rather than truncation: at scale 2, device -1 lies in logical pixel -1, not 0.
    return static_cast<LONG>(std::floor(device / scale + kSlack));
}

RECT logical_rect_outward(RECT const& device, double scale) {
    auto const up = [scale](LONG v) { return static_cast<LONG>(std::ceil(v / scale - kSlack)); };
    return {logical_coordinate(device.left, scale), logical_coordinate(device.top, scale),
            up(device.right), up(device.bottom)};
}

int device_line(double scale) {
    return std::max(1, static_cast<int>(std::floor(scale + kSlack)));
}

double surface_scale(cairo_surface_t* surface) {
    double x = 1;
    double y = 1;
    cairo_surface_get_device_scale(surface, &x, &y);
    // Only the horizontal scale is returned, so both axes are taken to have the same one.
    return x;
}

SIZE logical_size(cairo_surface_t* surface) {
    double const scale = surface_scale(surface);
    return {logical_coordinate(cairo_image_surface_get_width(surface), scale),
            logical_coordinate(cairo_image_surface_get_height(surface), scale)};
}

}  // namespace platform
