/*
 * Turns broken rules of the backend interface into exceptions. Each check tests its arguments in
 * turn and hands the first failure to broken, which throws, so later tests can rely on the earlier
 * ones. Creation and replacement share check_store. The checks change nothing, so a backend that
 * calls them before it stores anything keeps its old state on failure.
 */
#include "platform/backend/contract.h"

#include <cairo.h>

#include <stdexcept>
#include <string>

#include "platform/device_scale.h"

namespace platform::contract {

void broken(std::string_view backend, std::string_view operation, std::string_view problem) {
    throw std::logic_error(std::string(backend) + "::" + std::string(operation) + ": " +
                           std::string(problem));
}

void unknown_surface(std::string_view backend, std::string_view operation, SurfaceId surface) {
    broken(backend, operation, "unknown surface " + std::to_string(surface));
}

namespace {

void check_store(std::string_view backend, std::string_view operation, cairo_surface_t* backing,
                 int logical_width, int logical_height) {
    // This comes first because the format and size read below have a meaning only for an image
    // surface.
    if (backing == nullptr || cairo_surface_get_type(backing) != CAIRO_SURFACE_TYPE_IMAGE) {
        broken(backend, operation, "the backing store is no image surface");
    }
    cairo_format_t const format = cairo_image_surface_get_format(backing);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        broken(backend, operation, "the backing store's pixels are not 32-bit");
    }
    double const scale = surface_scale(backing);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(scale >= kMinScale && scale <= kMaxScale)) {
        broken(backend, operation, "the backing store's device scale is not from 1 to 4");
    }
    int const width = device_length(logical_width, scale);
    int const height = device_length(logical_height, scale);
    // The match is exact: a store larger than needed is refused as well.
    if (cairo_image_surface_get_width(backing) != width ||
        cairo_image_surface_get_height(backing) != height) {
        broken(
            backend, operation,
            "the backing store is not " + std::to_string(width) + " x " + std::to_string(height));
    }
}

}  // namespace

void check_backing(std::string_view backend, SurfaceCreateParams const& params) {
    check_store(backend, "create", params.backing, params.width, params.height);
    // Only the presence of an owner is tested here; whether it is a live surface is for the
    // backend to find out.
    if (params.kind == SurfaceKind::popup && params.owner == kNoSurface) {
        broken(backend, "create", "a popup has no owner");
    }
}

void check_replacement(std::string_view backend, cairo_surface_t* backing, int width, int height) {
    check_store(backend, "replace_backing", backing, width, height);
}

void check_icons(std::string_view backend, IconPixels const& big, IconPixels const& small) {
    for (IconPixels const* image : {&big, &small}) {
        // An empty image passes whatever its pixel list holds. A 16 x 16 icon needs 256 pixels;
        // the sides are widened before they are multiplied so that the product cannot overflow an
        // int.
        if (image->width > 0 && image->height > 0 &&
            image->argb.size() != std::size_t(image->width) * std::size_t(image->height)) {
            broken(backend, "set_icons", "an icon's pixels do not match its size");
        }
    }
}

}  // namespace platform::contract
