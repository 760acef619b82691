// For regression tests: a list of events, as a failing random session prints it, run as a
// session in a child process, with every check expected to hold.
#pragma once

#include <gtest/gtest.h>

#include "tests/robustness/session.h"

namespace robustness {

inline void ExpectEveryCheckHolds(std::vector<Event> const& events) {
    Outcome const outcome = RunSessionInChild(events);
    EXPECT_TRUE(outcome.ok()) << Describe(outcome);
}

}  // namespace robustness
