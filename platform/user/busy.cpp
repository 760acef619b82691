#include "platform/user/busy.h"

#include <utility>

namespace platform::user::detail {

namespace {

void tell_busy(HWND top, bool busy) {
    if (WindowObserver* o = observer()) {
        o->busy_changed(top, busy);
    }
}

void become_busy() {
    State& s = state();
    if (!s.holding || s.busy != nullptr || s.active == nullptr) {
        return;
    }
    s.busy = s.active;
    tell_busy(s.busy, true);
}

}  // namespace

BusyScope::BusyScope() : outer_busy_(state().busy), outer_start_(state().hold_start) {
    state().hold_start = backend().now();
}

BusyScope::~BusyScope() {
    State& s = state();
    s.hold_start = outer_start_;
    if (s.busy != outer_busy_) {
        tell_busy(std::exchange(s.busy, outer_busy_), false);
    }
}

void held_by_pause() {
    become_busy();
}

void held_by_repaint() {
    State const& s = state();
    if (s.holding && s.busy == nullptr && backend().now() - s.hold_start >= kBusyAfter) {
        become_busy();
    }
}

}  // namespace platform::user::detail
