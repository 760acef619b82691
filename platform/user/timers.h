// The layer's own timers, on the display backend's clock: the event loop never waits past the
// next one that is due and runs those that are due before it waits again. A timer runs once;
// its action may start it again. Internal to platform/user.
#pragma once

#include <optional>

#include "platform/backend/backend.h"

namespace platform::user::detail {

using TimerAction = void (*)();

// Runs `action` once the clock reaches `due`; replaces the action's earlier timer, if any.
void start_timer(TimerAction action, Milliseconds due);
void stop_timer(TimerAction action);
std::optional<Milliseconds> next_timer_due();
// Runs every timer due at `now`, earliest first.
void run_due_timers(Milliseconds now);

}  // namespace platform::user::detail
