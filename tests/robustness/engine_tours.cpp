/*
 * Searches a tour from each start square once and keeps the results in function-local statics,
 * which later lookups share. TourFrom triggers the computation itself if nobody has.
 */
#include "tests/robustness/engine_tours.h"

#include <stdexcept>
#include <string>

#include "engine/tour_search.h"
#include "window/live_display.h"

namespace robustness {

namespace {

std::array<EngineTour, kSquareCount>& Tours() {
    static std::array<EngineTour, kSquareCount> tours{};
    return tours;
}

bool& Computed() {
    static bool computed = false;
    return computed;
}

}  // namespace

void ComputeEngineTours() {
    if (Computed()) {
        return;
    }
    // The display hooks show nothing with the live display off.
    g_bLiveDisplay = 0;
    for (int start = 0; start < kSquareCount; ++start) {
        BeginTour(start);
        if (!RunTourSearch(start)) {
            throw std::logic_error("the engine found no tour from square " + std::to_string(start));
        }
        EngineTour& tour = Tours()[std::size_t(start)];
        for (int s = 0; s < kSquareCount; ++s) {
            int const k = g_squares[s].m_nMoveNumber;
            tour.move_of[std::size_t(s)] = k;
            // Moves count from 1 and the array from 0: move 1 goes to index 0, move 64 to index
            // 63.
            tour.square_of[std::size_t(k - 1)] = s;
        }
    }
    BuildBoard();
    // Set last, so that a call after a throw computes everything again.
    Computed() = true;
}

EngineTour const& TourFrom(int start) {
    ComputeEngineTours();
    return Tours().at(std::size_t(start));
}

}  // namespace robustness
