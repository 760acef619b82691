/*
 * Keeps a loop under test moving and makes sure it ends. When the display's queue runs dry,
 * nothing_queued counts a poll, lets idle time pass, runs the next scripted step or asks a surface
 * to close, tried in that order. Steps run inside the loop's own call, so a step may start a
 * nested loop that comes back here. Sleep and present do the base work first and then fire a
 * one-shot hook.
 */
#include "tests/support/headless_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace test {

using platform::Milliseconds;
using platform::SurfaceId;

bool HeadlessDriver::next_event(platform::Event& event, Milliseconds wait) {
    if (HeadlessDisplay::next_event(event, wait)) {
        empty_polls_ = 0;
        return true;
    }
    return false;
}

void HeadlessDriver::nothing_queued(Milliseconds wait) {
    if (wait <= Milliseconds(0)) {
        // The counter goes up first, so 100000 empty polls in a row pass and the next one aborts;
        // a delivered event or a real wait starts the count again.
        if (++empty_polls_ > kMaxEmptyPolls) {
            fail(
                "the loop keeps polling an empty queue without ever waiting; idle steps run "
                "only when it waits");
        }
        return;
    }
    empty_polls_ = 0;
    if (now() < idle_until_) {
        waits_.push_back(wait);
        // With 300 ms of idle time left and a wait of 1000, only 300 are passed on, so the idle
        // period is not overshot.
        HeadlessDisplay::nothing_queued(std::min(wait, idle_until_ - now()));
        return;
    }
    ++idle_rounds_;
    if (!steps_.empty()) {
        // Taken off the queue before it runs, because a step may enter a nested loop; left in
        // front, it would be started again from within itself.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        closing_rounds_ = 0;
        step();
        return;
    }
    if (++closing_rounds_ > kMaxClosingRounds) {
        fail("the script is done and the loop is still waiting after " +
             std::to_string(kMaxClosingRounds) + " close requests");
    }
    SurfaceId const target = close_target();
    if (target == platform::kNoSurface) {
        fail("the loop waits for input with no surface left");
    }
    close(target);
}

void HeadlessDriver::sleep(Milliseconds duration) {
    HeadlessDisplay::sleep(duration);
    if (sleep_observer_) {
        sleep_observer_(duration);
    }
    if (sleep_hook_) {
        // The member is emptied before the call, so a hook may set its successor or sleep again
        // without running twice.
        std::exchange(sleep_hook_, nullptr)();
        offer_queued_closes();
    }
}

void HeadlessDriver::present(SurfaceId surface, RECT const& rect) {
    HeadlessDisplay::present(surface, rect);
    if (present_hook_) {
        std::exchange(present_hook_, nullptr)();
        offer_queued_closes();
    }
}

void HeadlessDriver::on_idle(Step step) {
    steps_.push_back(std::move(step));
}

void HeadlessDriver::script(std::vector<Step> steps) {
    for (Step& step : steps) {
        on_idle(std::move(step));
    }
}

void HeadlessDriver::on_next_sleep(std::function<void()> hook) {
    sleep_hook_ = std::move(hook);
}

void HeadlessDriver::idle_for(Milliseconds duration) {
    idle_until_ = now() + duration;
    waits_.clear();
}

void HeadlessDriver::on_next_present(std::function<void()> hook) {
    present_hook_ = std::move(hook);
}

void HeadlessDriver::observe_sleeps(std::function<void(Milliseconds)> observer) {
    sleep_observer_ = std::move(observer);
}

SurfaceId HeadlessDriver::close_target() const {
    if (active() != platform::kNoSurface) {
        return active();
    }
    std::vector<SurfaceId> const alive = surfaces();
    for (auto it = alive.rbegin(); it != alive.rend(); ++it) {
        if (surface(*it)->visible) {
            return *it;
        }
    }
    return platform::kNoSurface;
}

void HeadlessDriver::fail(std::string const& message) const {
    std::fprintf(stderr, "HeadlessDriver: %s (idle rounds %d, steps left %zu); aborting.\n",
                 message.c_str(), idle_rounds_, steps_.size());
    std::fflush(stderr);
    std::abort();
}

}  // namespace test
