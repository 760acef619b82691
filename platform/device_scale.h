// Logical and device pixels: the arithmetic that every backend and the graphics services share,
// and how a scale is read from what a desktop or a user gives.
#pragma once

#include <cairo.h>

#include <optional>
#include <string_view>

#include "platform/types.h"

namespace platform {

inline constexpr double kMinScale = 1.0;
inline constexpr double kMaxScale = 4.0;

// A scale written as a decimal number ("2", "1.5", "1.25"); none unless it lies in 1..4.
std::optional<double> parse_scale(std::string_view text);
// The scale that a font resolution (Xft.dpi) asks for: dpi / 96 to the nearest quarter, within
// 1..4, so that an odd resolution such as 100 does not blur every edge.
double scale_for_dpi(double dpi);

// Device pixels covering a logical length starting at 0.
int device_length(int logical, double scale);
// A logical coordinate on the device grid: the nearest device pixel edge. Rectangles that share
// an edge keep sharing it.
LONG device_edge(LONG logical, double scale);
RECT device_rect(RECT const& logical, double scale);
// The device pixels that a logical rectangle touches, rounded outward.
RECT device_rect_outward(RECT const& logical, double scale);
// A device rectangle kept within a buffer of width x height: each edge brought into 0..size.
RECT clipped_to(RECT const& device, int width, int height);
// What a backend presents of a logical rectangle on a buffer of width x height device pixels:
// the device pixels it touches, rounded outward, within the buffer.
RECT presented_rect(RECT const& logical, double scale, int width, int height);
// The logical pixel holding a device coordinate.
LONG logical_coordinate(LONG device, double scale);
// The logical rectangle that covers a device one, rounded outward.
RECT logical_rect_outward(RECT const& device, double scale);
// The width in device pixels of a line one logical pixel wide: the same everywhere at a scale,
// never wider than the scale.
int device_line(double scale);

// A backing store's device scale and its size in logical pixels.
double surface_scale(cairo_surface_t* surface);
SIZE logical_size(cairo_surface_t* surface);

}  // namespace platform
