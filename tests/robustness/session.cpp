#include "tests/robustness/session.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <sstream>

#include "engine/board.h"
#include "platform/framework/afx.h"
#include "tests/robustness/child_process.h"
#include "tests/robustness/invariants.h"
#include "tests/robustness/program_driver.h"
#include "tests/robustness/program_state.h"
#include "tests/support/headless_driver.h"
#include "window/live_display.h"

namespace robustness {

namespace {

// Far above what the longest session needs, even under the sanitizers.
constexpr std::chrono::seconds kChildLimit{1800};

void Observe(test::HeadlessDriver const& display, platform::user::LiveCounts const& start,
             Coverage& seen) {
    HWND const board = BoardWindow();
    seen.about_open += display.surfaces().size() > 1 ? 1 : 0;
    seen.minimised += IsIconic(board) ? 1 : 0;
    seen.unfocused += display.active() == platform::kNoSurface ? 1 : 0;
    seen.live_display += g_bLiveDisplay;
    seen.tour_on_board += g_squares[0].m_bFree == 0 ? 1 : 0;
    platform::user::LiveCounts const now = platform::user::live_counts();
    seen.peak_brushes = std::max(seen.peak_brushes, now.brushes - start.brushes);
    seen.peak_windows = std::max(seen.peak_windows, now.windows - start.windows);
}

}  // namespace

Outcome RunSession(std::vector<Event> const& events) {
    test::HeadlessDriver display;
    display.keep_present_log(false);
    platform::user::set_backend(&display);
    platform::user::LiveCounts const start = platform::user::live_counts();
    Invariants const invariants(display, start);
    Driver driver(display);
    Outcome outcome;
    std::optional<Failure> failure;
    std::size_t next = 0;

    // One event per idle step, after the checks of what the one before left. A broken check
    // queues no further step: the display then closes the program.
    std::function<void()> step = [&] {
        driver.Disarm();
        outcome.presents += display.present_count();
        outcome.pauses += display.sleeps().size();
        display.clear_logs();
        failure = invariants.WhileRunning(driver.Typed());
        if (failure) {
            return;
        }
        Observe(display, start, outcome.coverage);
        if (next == events.size()) {
            return;
        }
        try {
            driver.Perform(events[next++]);
        } catch (std::exception const& e) {
            failure = Failure{"driver", e.what()};
            return;
        }
        display.on_idle(step);
    };

    while (!failure && next < events.size()) {
        if (display.steps_left() == 0) {
            display.on_idle(step);
        }
        platform::run_application(display);
        ++outcome.program_runs;
        if (!failure) {
            failure = invariants.AfterEnd();
        }
    }
    driver.Disarm();
    platform::user::set_backend(nullptr);
    outcome.events_given = next;
    if (failure) {
        outcome.check = failure->check;
        outcome.detail = failure->detail;
    }
    return outcome;
}

Outcome RunSessionInChild(std::vector<Event> const& events, bool quiet) {
    ChildResult const child = RunInChild(
        [&events] {
            Outcome const o = RunSession(events);
            std::ostringstream out;
            Coverage const& c = o.coverage;
            out << o.events_given << ' ' << o.program_runs << ' ' << o.presents << ' ' << o.pauses
                << ' ' << c.about_open << ' ' << c.minimised << ' ' << c.unfocused << ' '
                << c.live_display << ' ' << c.tour_on_board << ' ' << c.peak_brushes << ' '
                << c.peak_windows << '\n'
                << o.check << '\n'
                << o.detail;
            return out.str();
        },
        kChildLimit, quiet);
    Outcome outcome;
    if (!child.exited_cleanly) {
        outcome.check = "crash";
        outcome.detail = child.death;
        return outcome;
    }
    std::istringstream in(child.output);
    Coverage& c = outcome.coverage;
    in >> outcome.events_given >> outcome.program_runs >> outcome.presents >> outcome.pauses >>
        c.about_open >> c.minimised >> c.unfocused >> c.live_display >> c.tour_on_board >>
        c.peak_brushes >> c.peak_windows;
    in.ignore(1);
    std::getline(in, outcome.check);
    std::getline(in, outcome.detail, '\0');
    return outcome;
}

std::string Describe(Outcome const& outcome) {
    std::ostringstream out;
    if (outcome.ok()) {
        out << "every check held over " << outcome.events_given << " events in "
            << outcome.program_runs << " runs of the program (" << outcome.presents << " presents, "
            << outcome.pauses << " pauses); checks with the About box open "
            << outcome.coverage.about_open << ", minimised " << outcome.coverage.minimised
            << ", without focus " << outcome.coverage.unfocused << ", live display on "
            << outcome.coverage.live_display << ", a tour on the board "
            << outcome.coverage.tour_on_board << "; at most " << outcome.coverage.peak_brushes
            << " brushes and " << outcome.coverage.peak_windows << " windows";
    } else if (outcome.check == "crash") {
        out << "the session crashed: " << outcome.detail;
    } else {
        out << "check '" << outcome.check << "' broke after " << outcome.events_given
            << " events (run " << outcome.program_runs << " of the program): " << outcome.detail;
    }
    return out.str();
}

}  // namespace robustness
