#pragma once

#include <cstdint>

// Colour of move number nMoveNumber (1..64) as a COLORREF: red in the low byte, then green,
// then blue. Green rises over moves 1..21, blue takes over on 22..42 and red on 43..64.
std::uint32_t TourColour(int nMoveNumber);
