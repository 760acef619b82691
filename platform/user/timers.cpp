/*
 * Keeps one-shot timers in an unsorted list, where the action's function pointer identifies the
 * timer. The earliest one is found by a search each time, both to tell how long to wait and to
 * pick what runs next.
 */
#include "platform/user/timers.h"

#include <algorithm>
#include <vector>

namespace platform::user::detail {

namespace {

struct Timer {
    TimerAction action = nullptr;
    Milliseconds due{0};
};

std::vector<Timer>& timers() {
    static std::vector<Timer> list;
    return list;
}

}  // namespace

void start_timer(TimerAction action, Milliseconds due) {
    // Removing the earlier entry first keeps at most one timer per action.
    stop_timer(action);
    timers().push_back({action, due});
}

void stop_timer(TimerAction action) {
    std::erase_if(timers(), [action](Timer const& t) { return t.action == action; });
}

std::optional<Milliseconds> next_timer_due() {
    auto const& list = timers();
    if (list.empty()) {
        return std::nullopt;
    }
    return std::min_element(list.begin(), list.end(),
                            [](Timer const& a, Timer const& b) { return a.due < b.due; })
        ->due;
}

void run_due_timers(Milliseconds now) {
    // An action may start or stop timers, so each round looks at the list afresh.
    for (std::optional<Milliseconds> due = next_timer_due(); due && *due <= now;
         due = next_timer_due()) {
        auto& list = timers();
        auto const it =
            std::find_if(list.begin(), list.end(), [&](Timer const& t) { return t.due == *due; });
        TimerAction const action = it->action;
        // Removed before the call, so the action can start itself again. Its new time must lie
        // after `now`, or it runs again within this same loop.
        list.erase(it);
        action();
    }
}

}  // namespace platform::user::detail
