// The headless display driven by a test: a script of idle steps that run inside the program's modal
// loops, close requests once the script is done so that every loop ends, an abort with a message
// when a loop would hang, and hooks inside the next sleep or present.
//
// When a loop waits for an event (next_event with a wait above zero) and the queue is empty, the
// driver takes the next idle step of the script and runs it; a step may give input and check the
// program's state, and what it queues is delivered at once. When no step is left, each such wait
// delivers a close request to the active surface (or, with none active, to the newest visible one).
// If the loop is still waiting after kMaxClosingRounds of those, or polls (wait zero) an empty
// queue kMaxEmptyPolls times in a row, or waits with no surface left, the driver prints what
// happened and aborts: a test never hangs. Waiting costs no virtual time here.
//
// To show that input given while a handler holds the thread waits for the loop, on_next_sleep and
// on_next_present run a callback inside the next sleep() or present() call; what it queues stays
// queued until the loop asks for the next event, but for a close request, which is offered to the
// layer at the end of that call as a close request during a hold.
//
// Time passing while the program sits idle: after idle_for(d), each wait of a loop on an empty
// queue lets virtual time pass instead of running the next step (as much as the loop asked to
// wait, at most what is left of d) and ends without an event, as a real wait that times out;
// once d has passed, the steps go on. waits() logs how long each of those waits asked for.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_display.h"

namespace test {

class HeadlessDriver : public platform::HeadlessDisplay {
public:
    using Step = std::function<void()>;

    static constexpr int kMaxClosingRounds = 50;
    static constexpr int kMaxEmptyPolls = 100000;

    bool next_event(platform::Event& event, platform::Milliseconds wait) override;
    void sleep(platform::Milliseconds duration) override;
    void present(platform::SurfaceId surface, RECT const& rect) override;

    void on_idle(Step step);
    void script(std::vector<Step> steps);
    std::size_t steps_left() const { return steps_.size(); }
    int idle_rounds() const { return idle_rounds_; }
    void on_next_sleep(std::function<void()> hook);
    void on_next_present(std::function<void()> hook);
    // The program is left alone for `duration` of virtual time (see above).
    void idle_for(platform::Milliseconds duration);
    std::vector<platform::Milliseconds> const& waits() const { return waits_; }
    // Runs inside every sleep() (before the one-shot hook), with its duration, until replaced.
    void observe_sleeps(std::function<void(platform::Milliseconds)> observer);

protected:
    void nothing_queued(platform::Milliseconds wait) override;

private:
    platform::SurfaceId close_target() const;
    [[noreturn]] void fail(std::string const& message) const;

    std::deque<Step> steps_;
    int idle_rounds_ = 0;
    int closing_rounds_ = 0;
    int empty_polls_ = 0;
    std::function<void()> sleep_hook_;
    std::function<void()> present_hook_;
    platform::Milliseconds idle_until_{0};
    std::vector<platform::Milliseconds> waits_;
    std::function<void(platform::Milliseconds)> sleep_observer_;
};

}  // namespace test
