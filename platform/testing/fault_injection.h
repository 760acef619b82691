// Faults for tests: graphics objects that cannot be created and resources that are missing.
// Only test programs link this (platform_testing): the linker routes their calls of the functions
// below through it (--wrap), so the layer itself carries no switch.
#pragma once

#include <cstdint>

namespace platform::testing {

enum class ObjectKind : std::uint8_t { brush, font };
// Makes every creation of that kind (CreateSolidBrush, CreateFontIndirectA) fail until switched
// off.
void fail_creations(ObjectKind kind, bool fail);

// The registry reads the resource as missing until it is added again.
void remove_string(int id);
void remove_icon_group(int id);

}  // namespace platform::testing
