// The action that waits for the first frame, and the layer's waits for input that run it.
#include "platform/user/first_frame.h"

#include <utility>

#include "platform/user/event_loop.h"

namespace platform::user {

namespace {

std::function<void()>& pending_action() {
    static std::function<void()> action;
    return action;
}

}  // namespace

void after_first_frame(std::function<void()> action) {
    pending_action() = std::move(action);
}

namespace detail {

bool next_input(Event& event, Milliseconds wait) {
    if (std::function<void()> action = std::exchange(pending_action(), {})) {
        action();
    }
    return backend().next_event(event, wait);
}

}  // namespace detail

}  // namespace platform::user
