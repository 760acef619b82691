/*
 * Marks the active window busy once its handler pauses or repaints often enough, and tells the
 * observer of each change. The scope around a handler starts a fresh repaint count, then restores
 * the outer handler's count and busy window.
 */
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

BusyScope::BusyScope() : outer_busy_(state().busy), outer_repaints_(state().hold_repaints) {
    state().hold_repaints = 0;
}

BusyScope::~BusyScope() {
    State& s = state();
    s.hold_repaints = outer_repaints_;
    if (s.busy != outer_busy_) {
        tell_busy(std::exchange(s.busy, outer_busy_), false);
    }
}

void held_by_pause() {
    become_busy();
}

void held_by_repaint() {
    State& s = state();
    // With >=, a 16th repaint that finds no active window leaves the next one to try again.
    if (s.holding && s.busy == nullptr && ++s.hold_repaints >= kBusyAfterRepaints) {
        become_busy();
    }
}

}  // namespace platform::user::detail
