// What the display backends of a Unix desktop (X11, Wayland) share beneath their protocols: the
// queue of events, the clock, the waits (a deadline turned into a poll timeout) and the servicing
// of the display while the program holds the thread. A backend derived from it supplies the
// reading of its connection (service, wait_and_service) and the check of its surface ids.
#pragma once

#include <chrono>
#include <deque>
#include <functional>

#include "platform/backend/backend.h"

namespace platform {

class UnixBackend : public Backend {
public:
    bool next_event(Event& event, Milliseconds wait) override;
    void queue_input(Event event) override;
    // One wait on the display up to the deadline at a time; the process wakes only for what the
    // display (or a poll source) sends. A close request that the layer takes ends it at once.
    void sleep(Milliseconds duration) override;
    Milliseconds now() const override;

protected:
    using Clock = std::chrono::steady_clock;

    // While the program holds the thread with a run of presents, the display is read at least
    // every `service_interval`, so that pings are answered in time.
    explicit UnixBackend(Clock::duration service_interval) : service_interval_(service_interval) {}

    // Reads and handles everything the display has sent, without waiting: input is queued,
    // pings answered, exposed areas shown again. Delivers nothing to the program.
    virtual void service() = 0;
    // Waits until the display or a poll source has something to read, at most until `deadline`
    // (Clock::time_point::max(): no limit; one that has passed: no waiting), then services.
    virtual void wait_and_service(Clock::time_point deadline) = 0;
    // A broken contract for `operation` unless `surface` is a live surface of the backend.
    virtual void check_surface(SurfaceId surface, char const* operation) const = 0;

    // After each present: the display read when it was last read longer than the interval ago
    // (with the poll sources), and a close request taken as in sleep().
    void serve_presents();
    // Serves the display until `done` holds or `timeout` has passed.
    void serve_until(std::function<bool()> const& done, Clock::duration timeout);
    // The time of the last service, which service and wait_and_service note.
    void note_service() { last_service_ = Clock::now(); }

    void push(Event event) { queue_.push_back(std::move(event)); }
    void drop_events_of(SurfaceId surface);
    std::deque<Event>& queue() { return queue_; }

private:
    Clock::duration service_interval_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_service_ = start_;
    std::deque<Event> queue_;
};

// The timeout of a poll that ends by `deadline` (Clock::time_point::max(): -1, no limit):
// whole milliseconds rounded up, never less than 0.
int poll_timeout(std::chrono::steady_clock::time_point deadline);

}  // namespace platform
