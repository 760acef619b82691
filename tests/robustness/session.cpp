/*
 * Runs the real program on a headless display and turns a list of events into an Outcome. The work
 * is in Run: a step that requeues itself on the display's idle queue checks what the last event
 * left and gives the next one, while an outer loop restarts the program until the events run out
 * or a check fails. RunSession calls Run twice, on a warm-up list and then on the given list
 * between two heap samples. RunSessionInChild does this in a child process and carries the Outcome
 * back as text.
 */
#include "tests/robustness/session.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <sstream>

#include "engine/board.h"
#include "platform/framework/afx.h"
#include "platform/framework/run_application.h"
#include "platform/testing/inspection.h"
#include "platform/testing/message_observer.h"
#include "resources/resource.h"
#include "tests/robustness/child_process.h"
#include "tests/robustness/engine_tours.h"
#include "tests/robustness/heap_in_use.h"
#include "tests/robustness/invariants.h"
#include "tests/robustness/program_driver.h"
#include "tests/robustness/program_model.h"
#include "tests/robustness/program_state.h"
#include "tests/support/headless_driver.h"
#include "window/live_display.h"

namespace robustness {

namespace {

// Far above what the longest session needs, even under the sanitizers.
constexpr std::chrono::seconds kChildLimit{1800};

// Called only after both checks of a step have passed, so the state that a failing check found is
// not counted. The peaks are taken over `start`, which leaves out objects that existed before the
// session.
void Observe(test::HeadlessDriver const& display, platform::user::LiveCounts const& start,
             Coverage& seen) {
    HWND const board = BoardWindow();
    seen.about_open += display.find("A propos de Sautelon") != platform::kNoSurface ? 1 : 0;
    for (platform::SurfaceId const surface : display.surfaces()) {
        seen.menu_open += display.surface(surface)->params.kind == platform::SurfaceKind::popup;
    }
    seen.minimised += IsIconic(board) ? 1 : 0;
    seen.unfocused += display.active() == platform::kNoSurface ? 1 : 0;
    seen.live_display += g_bLiveDisplay;
    // The first square being taken stands for a whole tour; the other squares are not looked at.
    seen.tour_on_board += g_squares[0].m_bFree == 0 ? 1 : 0;
    platform::user::LiveCounts const now = platform::user::live_counts();
    seen.peak_brushes = std::max(seen.peak_brushes, now.brushes - start.brushes);
    seen.peak_windows = std::max(seen.peak_windows, now.windows - start.windows);
}

}  // namespace

namespace {

// Runs the events with every invariant and the model checked after each of them.
void Run(std::vector<Event> const& events, Outcome& outcome) {
    // Declared first so that it is destroyed last: the model and the driver keep references to it.
    test::HeadlessDriver display;
    display.keep_present_log(false);
    platform::user::set_backend(&display);
    // Read before the program first runs, as the level that the later counts are measured from.
    platform::user::LiveCounts const start = platform::user::live_counts();
    Invariants const invariants(display, start);
    ProgramModel model(display);
    platform::testing::observe_messages(&model);
    display.observe_sleeps([&model](platform::Milliseconds d) { model.Paused(d); });
    Driver driver(display);
    std::optional<Failure> failure;
    std::size_t next = 0;

    // One event per idle step, after the checks of what the one before left. A broken check
    // queues no further step: the display then closes the program.
    std::function<void()> step = [&] {
        // A hold that the last event armed but that never came due must not go off during a later
        // event. This also resets ClosedAroundAHold, so the flag read after a run speaks of the
        // last event given.
        driver.Disarm();
        // The totals are added up before the logs are cleared, since each step sees only what came
        // after the previous clearing.
        outcome.presents += display.present_count();
        outcome.pauses += display.sleeps().size();
        display.clear_logs();
        failure = invariants.WhileRunning(driver.Typed());
        if (!failure) {
            failure = model.Compare();
        }
        if (failure) {
            return;
        }
        Observe(display, start, outcome.coverage);
        // Tested after the checks, so the last event is checked like the others before the steps
        // stop.
        if (next == events.size()) {
            return;
        }
        try {
            // The model predicts from the state before the event, and the notifications it
            // compares with may arrive while the event is being performed.
            model.Expect(events[next]);
            driver.Perform(events[next++]);
        } catch (std::exception const& e) {
            // Caught here, or it would unwind into the display and the program that are calling
            // this step.
            failure = Failure{"driver", e.what()};
            return;
        }
        display.on_idle(step);
    };

    while (!failure && next < events.size()) {
        // An event that ends the program leaves behind the step queued after it, and that step
        // opens the next run. Queueing another would start a second chain of steps beside it.
        if (display.steps_left() == 0) {
            display.on_idle(step);
        }
        model.Restart();
        platform::run_application(display);
        ++outcome.program_runs;
        // The model must learn of this before Ended, which would otherwise judge the run as one
        // that the board itself had closed.
        if (driver.ClosedAroundAHold()) {
            model.ClosedByTheDesktop();
        }
        // The first failure is kept; what is found after it may only be its consequence.
        if (!failure) {
            failure = model.Ended();
        }
        if (!failure) {
            failure = invariants.AfterEnd();
        }
    }
    outcome.pixel_checks = model.pixel_checks();
    outcome.inputs_checked = model.inputs_checked();
    driver.Disarm();
    // The observer and the backend point to locals of this function, so both are withdrawn before
    // it returns.
    platform::testing::observe_messages(nullptr);
    platform::user::set_backend(nullptr);
    // The event that led to a failure is included: if the check after the fifth event breaks, this
    // is 5, and the first five events are enough to reproduce it.
    outcome.events_given = next;
    if (failure) {
        outcome.check = failure->check;
        outcome.detail = failure->detail;
    }
}

// What a first session sets up for the rest of the process (the resources, the font faces, the
// glyphs of every character that can be typed) is not counted as its heap.
std::vector<Event> WarmUp() {
    // The Escape at the end of this list closes the board, so the characters added below are typed
    // in a second run and a restart is warmed up too.
    std::vector<Event> events = {
        ClickControl{SquareBoxId(55), 500, 500},
        SystemMenu{false, MenuChoice::about_letter, 0},
        Close{Target::newest},
        ClickControl{IDC_PROGRESS, 500, 500},
        ClickControl{IDC_START, 500, 500},
        Minimise{},
        Restore{},
        SystemMenu{true, MenuChoice::escape, 0},
        Key{VK_F1},
        FocusOut{},
        FocusIn{Target::board},
        ClickControl{IDC_LIVE_DISPLAY, 500, 500},
        ClickControl{IDC_START, 500, 500},
        SystemMenu{false, MenuChoice::about_letter, 0},
        SystemMenu{false, MenuChoice::down_enter, 0},
        ClickAt{Target::board, -5, -5, MouseButton::middle},
        During{Trigger::sleep, 3, {ClickControl{IDC_PROGRESS, 500, 500}}, {Type{"x"}}},
        Key{VK_ESCAPE}};
    // These bytes lie above 0x7F, out of reach of the loop below.
    for (std::string character : {"\303\251", "\342\202\254"}) {
        events.insert(events.end(), {ClickControl{SquareBoxId(1), 500, 500}, Type{character}});
    }
    // The 95 characters from 0x20 to 0x7E go to boxes 0 and 1 in turn (0x20 to box 0, 0x21 to box
    // 1), so each is typed into a box that has just been clicked.
    for (char c = 0x20; c < 0x7F; ++c) {
        events.insert(events.end(),
                      {ClickControl{SquareBoxId(c % 2), 500, 500}, Type{std::string(1, c)}});
    }
    return events;
}

}  // namespace

Outcome RunSession(std::vector<Event> const& events) {
    ComputeEngineTours();
    // Whatever the warm-up finds, the session itself finds again, with its own list of events.
    Outcome warm_up;
    Run(WarmUp(), warm_up);
    Outcome outcome;
    // Sampled after the warm-up, and again once Run has destroyed its display, model and driver,
    // so that none of these counts as growth.
    std::size_t const heap_before = HeapInUse();
    Run(events, outcome);
    std::size_t const heap_after = HeapInUse();
    if (!HeapCountIsExact()) {
        return outcome;
    }
    outcome.heap_counted = true;
    // Converted before subtracting: a heap that shrank by 16 bytes gives -16, not a huge unsigned
    // number.
    outcome.heap_growth = static_cast<long long>(heap_after) - static_cast<long long>(heap_before);
    // No slack is allowed, and a change in either direction counts. An earlier failure keeps its
    // own check name.
    if (outcome.ok() && outcome.heap_growth != 0) {
        outcome.check = "heap";
        outcome.detail = std::to_string(outcome.heap_growth) +
                         " bytes more in use on the heap after the session than before it";
    }
    return outcome;
}

Outcome RunSessionInChild(std::vector<Event> const& events, bool quiet) {
    // Once for the process: every child inherits them.
    ComputeEngineTours();
    ChildResult const child = RunInChild(
        [&events] {
            Outcome const o = RunSession(events);
            std::ostringstream out;
            Coverage const& c = o.coverage;
            // The reading below must take these 16 numbers in the same order. The check has a line
            // to itself, and the detail comes last because it may hold line breaks.
            out << o.events_given << ' ' << o.program_runs << ' ' << o.presents << ' ' << o.pauses
                << ' ' << o.pixel_checks << ' ' << o.inputs_checked << ' ' << o.heap_counted << ' '
                << o.heap_growth << ' ' << c.about_open << ' ' << c.menu_open << ' ' << c.minimised
                << ' ' << c.unfocused << ' ' << c.live_display << ' ' << c.tour_on_board << ' '
                << c.peak_brushes << ' ' << c.peak_windows << '\n'
                << o.check << '\n'
                << o.detail;
            return out.str();
        },
        kChildLimit, quiet);
    Outcome outcome;
    // There is no output to rely on, so the counters stay 0; a caller cannot tell from
    // events_given where a crash happened.
    if (!child.exited_cleanly) {
        outcome.check = "crash";
        outcome.detail = child.death;
        return outcome;
    }
    std::istringstream in(child.output);
    Coverage& c = outcome.coverage;
    in >> outcome.events_given >> outcome.program_runs >> outcome.presents >> outcome.pauses >>
        outcome.pixel_checks >> outcome.inputs_checked >> outcome.heap_counted >>
        outcome.heap_growth >> c.about_open >> c.menu_open >> c.minimised >> c.unfocused >>
        c.live_display >> c.tour_on_board >> c.peak_brushes >> c.peak_windows;
    // Extraction stops in front of the line break after the last number. Left there, it would make
    // the next getline return an empty check, which reads as success.
    in.ignore(1);
    std::getline(in, outcome.check);
    // Reads up to the end of the text, line breaks included, as the detail contains no null
    // character.
    std::getline(in, outcome.detail, '\0');
    return outcome;
}

std::string Describe(Outcome const& outcome) {
    std::ostringstream out;
    if (outcome.ok()) {
        out << "every check held over " << outcome.events_given << " events in "
            << outcome.program_runs << " runs of the program (" << outcome.presents << " presents, "
            << outcome.pauses << " pauses, " << outcome.pixel_checks << " boxes' colours and "
            << outcome.inputs_checked << " inputs checked, "
            << (outcome.heap_counted
                    ? "heap " + std::to_string(outcome.heap_growth) + " bytes over its start"
                    : std::string("heap not counted"))
            << "); checks with the About box open " << outcome.coverage.about_open
            << ", a menu open " << outcome.coverage.menu_open << ", minimised "
            << outcome.coverage.minimised << ", without focus " << outcome.coverage.unfocused
            << ", live display on " << outcome.coverage.live_display << ", a tour on the board "
            << outcome.coverage.tour_on_board << "; at most " << outcome.coverage.peak_brushes
            << " brushes and " << outcome.coverage.peak_windows << " windows";
    } else if (outcome.check == "crash") {
        // No event count is given here, since a crashed child reports none.
        out << "the session crashed: " << outcome.detail;
    } else {
        out << "check '" << outcome.check << "' broke after " << outcome.events_given
            << " events (run " << outcome.program_runs << " of the program): " << outcome.detail;
    }
    return out.str();
}

}  // namespace robustness
