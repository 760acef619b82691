// Seeded random sessions: the list of events is drawn up front, so that a seed names a session
// and any part of it can be run again.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "tests/robustness/input_event.h"

namespace robustness {

// A 64-bit Mersenne twister (fully specified by the standard) with distributions of its own:
// those of the standard library may differ from one library to the next.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : engine_(seed) {}

    std::uint64_t Below(std::uint64_t n);  // uniform in 0..n-1; n > 0
    int Between(int low, int high);        // uniform in low..high
    bool Percent(int percent);
    // An index into `weights`, each drawn in proportion to its weight.
    std::size_t Weighted(std::span<int const> weights);

private:
    std::mt19937_64 engine_;
};

std::vector<Event> RandomEvents(std::uint64_t seed, std::size_t count);

}  // namespace robustness
