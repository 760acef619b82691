// The engine's own tour from each start square, computed once, before any program runs: the
// model of the random sessions knows what "START" must leave on the board without asking the
// program.
#pragma once

#include <array>

#include "engine/board.h"

namespace robustness {

struct EngineTour {
    std::array<int, kSquareCount> move_of{};    // the move number (1..64) of each square
    std::array<int, kSquareCount> square_of{};  // the square of move k at k - 1
};

// Runs the 64 searches the first time it is called; it must be called while no program runs
// (the searches use the board records) and leaves the board freshly built.
EngineTour const& TourFrom(int start);
void ComputeEngineTours();

}  // namespace robustness
