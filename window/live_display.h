#pragma once

#include <cstdint>

// 1 while the live display is on: the display hooks then show the search as it runs. Written only
// by the board dialog's data exchange, from its check box.
extern std::uint8_t g_bLiveDisplay;
