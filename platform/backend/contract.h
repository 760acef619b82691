// The checks of the backend interface's rules (see backend.h), shared by the backends so that
// each breaks a rule the same way: std::logic_error naming the backend, the operation and what is
// wrong, thrown before anything changes.
#pragma once

#include <string_view>

#include "platform/backend/backend.h"

namespace platform::contract {

// Throws the std::logic_error of a broken rule: "BACKEND::OPERATION: PROBLEM".
[[noreturn]] void broken(std::string_view backend, std::string_view operation,
                         std::string_view problem);
[[noreturn]] void unknown_surface(std::string_view backend, std::string_view operation,
                                  SurfaceId surface);

// The backing store is a Cairo image surface of 32-bit pixels and of the surface's size at its
// device scale (1 to 4); a popup has an owner.
void check_backing(std::string_view backend, SurfaceCreateParams const& params);
// The same rules for a backing store that replaces a surface's, of `width` x `height` logical
// pixels.
void check_replacement(std::string_view backend, cairo_surface_t* backing, int width, int height);
// An icon image is empty (a side of 0 or less) or holds width x height pixels.
void check_icons(std::string_view backend, IconPixels const& big, IconPixels const& small);

}  // namespace platform::contract
