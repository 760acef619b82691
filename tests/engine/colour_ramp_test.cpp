/*
 * Checks the colour that TourColour gives to each move number of a tour. Selected moves are
 * compared as complete values, and the moves between them by how much a single component changes
 * from one move to the next.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/colour_ramp.h"

namespace {

struct RampEntry {
    int nMove;
    int nRed, nGreen, nBlue;
};

TEST(ColourRamp, TellingEntries) {
    const RampEntry aEntries[] = {
        {1, 0, 55, 0},   {21, 0, 255, 0},  {22, 0, 235, 55}, {33, 0, 15, 165}, {34, 0, 0, 175},
        {42, 0, 0, 255}, {43, 45, 0, 255}, {55, 165, 0, 15}, {56, 175, 0, 0},  {64, 255, 0, 0},
    };
    for (const RampEntry& e : aEntries) {
        // Red is in the lowest byte, then green, then blue: move 22 with 0, 235, 55 becomes
        // 0x37EB00.
        const std::uint32_t expected = static_cast<std::uint32_t>(e.nRed) |
                                       static_cast<std::uint32_t>(e.nGreen) << 8 |
                                       static_cast<std::uint32_t>(e.nBlue) << 16;
        EXPECT_EQ(TourColour(e.nMove), expected) << "move " << e.nMove;
    }
}

// Between the telling entries each component moves by a fixed step per move.
TEST(ColourRamp, StepsWithinEachThird) {
    struct Step {
        int nFirst, nLast, nShift, nStep;
    };
    const Step aSteps[] = {
        {1, 21, 8, 10},     // green rises
        {22, 42, 16, 10},   // blue rises
        {22, 33, 8, -20},   // green falls
        {43, 64, 0, 10},    // red rises
        {43, 55, 16, -20},  // blue falls
    };
    for (const Step& s : aSteps) {
        // Starts one past nFirst so that both moves compared lie inside the range.
        for (int k = s.nFirst + 1; k <= s.nLast; ++k) {
            // The components become int before the subtraction, because a falling step would wrap
            // around in unsigned arithmetic.
            const int nBefore = int((TourColour(k - 1) >> s.nShift) & 0xFFu);
            const int nNow = int((TourColour(k) >> s.nShift) & 0xFFu);
            EXPECT_EQ(nNow - nBefore, s.nStep) << "move " << k << " shift " << s.nShift;
        }
    }
    EXPECT_EQ(TourColour(64) >> 24, 0u);
}

}  // namespace
