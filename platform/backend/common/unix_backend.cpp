/*
 * Runs the waits of a display backend. Each wait fixes its deadline once, then alternates between
 * testing its condition and calling wait_and_service, so waking early never lengthens it. The
 * derived class fills the queue while servicing, and next_event empties it from the front.
 */
#include "platform/backend/common/unix_backend.h"

#include <algorithm>
#include <limits>

namespace platform {

bool UnixBackend::next_event(Event& event, Milliseconds wait) {
    auto const deadline = wait == kWaitForever ? Clock::time_point::max() : Clock::now() + wait;
    service();
    for (;;) {
        // The queue is looked at before the clock, so a wait of zero still delivers what service()
        // has just queued.
        if (!queue_.empty()) {
            event = std::move(queue_.front());
            queue_.pop_front();
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        wait_and_service(deadline);
    }
}

void UnixBackend::queue_input(Event event) {
    check_surface(event.surface, "queue_input");
    push(std::move(event));
}

void UnixBackend::sleep(Milliseconds duration) {
    auto const deadline = Clock::now() + duration;
    service();
    while (!take_close_during_hold(queue_) && Clock::now() < deadline) {
        wait_and_service(deadline);
    }
}

Milliseconds UnixBackend::now() const {
    return std::chrono::duration_cast<Milliseconds>(Clock::now() - start_);
}

void UnixBackend::serve_presents() {
    if (Clock::now() - last_service_ >= service_interval_) {
        // A deadline of now reads what has arrived without holding up the present.
        wait_and_service(Clock::now());
    }
    take_close_during_hold(queue_);
}

void UnixBackend::serve_until(std::function<bool()> const& done, Clock::duration timeout) {
    auto const deadline = Clock::now() + timeout;
    while (!done() && Clock::now() < deadline) {
        wait_and_service(deadline);
    }
}

void UnixBackend::drop_events_of(SurfaceId surface) {
    std::erase_if(queue_, [surface](Event const& e) { return e.surface == surface; });
}

int poll_timeout(std::chrono::steady_clock::time_point deadline) {
    if (deadline == std::chrono::steady_clock::time_point::max()) {
        return -1;
    }
    // Rounding up matters: 0.4 ms left as 0 would make the caller spin until the deadline. A
    // deadline already passed is negative and becomes 0, since a negative timeout means no limit
    // to poll.
    auto const ms =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    return int(std::clamp<decltype(ms)>(ms, 0, std::numeric_limits<int>::max()));
}

}  // namespace platform
