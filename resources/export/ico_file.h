// An icon group as a Windows .ico file: each image a 16-colour (4 bits per pixel) bitmap with its
// transparency mask, in the group's order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/resources.h"

namespace windows_export {

std::vector<std::uint8_t> ico_file(platform::IconGroup const& group);

}  // namespace windows_export
