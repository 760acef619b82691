/*
 * Turns a move number into a packed colour through three linear ramps, one for each stretch of the
 * tour.
 */
#include "engine/colour_ramp.h"

#include <algorithm>
#include <cassert>

namespace {

std::uint32_t Rgb(int nRed, int nGreen, int nBlue) {
    assert(0 <= std::min({nRed, nGreen, nBlue}) && std::max({nRed, nGreen, nBlue}) <= 255);
    return static_cast<std::uint32_t>(nRed) | static_cast<std::uint32_t>(nGreen) << 8 |
           static_cast<std::uint32_t>(nBlue) << 16;
}

}  // namespace

std::uint32_t TourColour(int nMoveNumber) {
    const int k = nMoveNumber;
    assert(1 <= k && k <= 64);
    if (k <= 21) {
        return Rgb(0, 10 * k + 45, 0);
    }
    // From move 34 on, the green term is negative (675 - 680 = -5); the clamp keeps it within
    // Rgb's asserted range.
    if (k <= 42) {
        return Rgb(0, std::max(0, 675 - 20 * k), 10 * k - 165);
    }
    return Rgb(10 * k - 385, 0, std::max(0, 1115 - 20 * k));
}
