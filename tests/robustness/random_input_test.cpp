// Seeded random input over the whole program, as a person would give it, with every invariant
// checked after each event. A failing seed is reduced to a short list of events, printed as a
// test to paste.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/robustness/event_generator.h"
#include "tests/robustness/reducer.h"
#include "tests/robustness/session.h"

namespace robustness {
namespace {

// Events per seed: fewer in the sanitizer build (the build sets the number); the environment
// variable SAUTELON_RANDOM_EVENTS asks for longer runs by hand.
std::size_t EventsPerSeed() {
    if (char const* events = std::getenv("SAUTELON_RANDOM_EVENTS")) {
        return std::stoul(events);
    }
    return SAUTELON_ROBUSTNESS_EVENTS;
}

constexpr auto kReductionBudget = std::chrono::minutes(5);

std::string Indented(std::string text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        text.insert(at + 1, "    ");
    }
    return text;
}

bool SameFailure(Outcome const& a, Outcome const& b) {
    return a.check == b.check && (a.check != "crash" || a.detail == b.detail);
}

std::string Reproduction(std::uint64_t seed, std::vector<Event> events, Outcome const& failure) {
    // Nothing after the failing check can have caused it (a crash gives no index).
    if (failure.check != "crash") {
        events.erase(events.begin() + std::ptrdiff_t(failure.events_given), events.end());
    }
    std::size_t const before = events.size();
    Reduction<Event> const reduced = Reduce<Event>(
        std::move(events),
        [&](std::vector<Event> const& candidate) {
            return SameFailure(RunSessionInChild(candidate, true), failure);
        },
        kReductionBudget);
    return "seed " + std::to_string(seed) + ": " + Describe(failure) + "\nReduced from " +
           std::to_string(before) + " to " + std::to_string(reduced.items.size()) + " events in " +
           std::to_string(reduced.runs) + " runs" +
           (reduced.complete ? "" : " (budget spent, not minimal)") +
           "; it gives: " + Describe(RunSessionInChild(reduced.items)) +
           "\nAs a test (in namespace robustness, with tests/robustness/session_expect.h):\n"
           "TEST(RandomInputRegression, Seed" +
           std::to_string(seed) + ") {\n    ExpectEveryCheckHolds(" +
           Indented(Source(reduced.items)) + ");\n}\n";
}

class RandomInputTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(RandomInputTest, KeepsEveryInvariant) {
    std::uint64_t const seed = GetParam();
    std::vector<Event> const events = RandomEvents(seed, EventsPerSeed());
    auto const began = std::chrono::steady_clock::now();
    Outcome const outcome = RunSessionInChild(events);
    double const seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("seed %llu: %s, %.1f s\n", static_cast<unsigned long long>(seed),
                Describe(outcome).c_str(), seconds);
    if (!outcome.ok()) {
        ADD_FAILURE() << Reproduction(seed, events, outcome);
        return;
    }
    EXPECT_EQ(outcome.events_given, events.size());
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInputTest, ::testing::Values(1u, 2u, 3u, 4u, 5u),
                         [](auto const& info) { return "seed_" + std::to_string(info.param); });

}  // namespace
}  // namespace robustness
