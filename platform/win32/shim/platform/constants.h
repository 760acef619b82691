// On Windows the messages, styles, keys and metrics are the system's; the framework adds the
// names that belong to it rather than to the system.
#pragma once

#include "platform/types.h"

// The framework's help command.
inline constexpr UINT ID_HELP = 0xE146;
