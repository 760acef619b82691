// A session: the real program run on a headless display and given a list of events, one per idle
// step, with every invariant checked between two events. When the program ends before the list
// does, it is started again and the session goes on.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/robustness/input_event.h"

namespace robustness {

// How many of the checks found the program in each of these states (a session that never reaches
// one of them tests nothing there), and the most objects that it held.
struct Coverage {
    std::size_t about_open = 0;
    std::size_t menu_open = 0;
    std::size_t minimised = 0;
    std::size_t unfocused = 0;
    std::size_t live_display = 0;
    std::size_t tour_on_board = 0;
    int peak_brushes = 0;  // over the start of the session
    int peak_windows = 0;
};

struct Outcome {
    std::string check;  // the invariant that broke, "crash", or empty when all held
    std::string detail;
    std::size_t events_given = 0;  // before the failing check
    int program_runs = 0;
    std::size_t presents = 0;  // what the display was given: the work the session did
    std::size_t pauses = 0;
    std::size_t pixel_checks = 0;    // boxes whose colours the model checked in the pixels
    std::size_t inputs_checked = 0;  // events whose notifications the model expected
    bool heap_counted = false;       // only where the allocator's count is exact (heap_in_use.h)
    long long heap_growth = 0;       // bytes in use at the end over the start
    Coverage coverage;

    bool ok() const { return check.empty(); }
};

// In this process.
Outcome RunSession(std::vector<Event> const& events);
// In a child process: a crash or a sanitizer report becomes an outcome too. A quiet child keeps
// its messages (a sanitizer's report, the display's reason for aborting) to itself.
Outcome RunSessionInChild(std::vector<Event> const& events, bool quiet = false);

std::string Describe(Outcome const& outcome);

}  // namespace robustness
