#include "platform/user/caret.h"

#include "platform/user/geometry.h"
#include "platform/user/painting.h"
#include "platform/user/timers.h"

namespace platform::user::detail {

namespace {

struct Caret {
    HWND edit = nullptr;
    bool on = true;
    bool timed = false;  // a blink is due
};

Caret& caret() {
    static Caret c;
    return c;
}

void blink();

void schedule() {
    Milliseconds const period = backend().caret_blink_time();
    caret().timed = period > Milliseconds(0);
    if (caret().timed) {
        start_timer(blink, backend().now() + period);
    }
}

void blink() {
    Caret& c = caret();
    c.timed = false;
    Window* w = find(c.edit);
    if (w == nullptr || !is_visible(*w)) {
        c.on = true;  // shown again when the edit next paints; no timer meanwhile
        return;
    }
    // The desktop may have turned the blink off meanwhile: the caret then stays shown.
    c.on = !c.on || backend().caret_blink_time() <= Milliseconds(0);
    invalidate_as_shown(*w, false);
    schedule();
}

}  // namespace

void restart_caret(HWND edit) {
    caret() = {edit, true};
    schedule();
}

void caret_blink_changed() {
    Caret const& c = caret();
    Window* w = find(c.edit);
    if (w != nullptr && is_visible(*w) && !c.timed) {
        schedule();
    }
}

// cppcheck-suppress constParameter ; handles are opaque: their pointee type is never defined
void stop_caret(HWND edit) {
    if (caret().edit == edit) {
        caret() = {};
        stop_timer(blink);
    }
}

// cppcheck-suppress constParameter ; handles are opaque: their pointee type is never defined
bool caret_shown(HWND edit) {
    return caret().edit != edit || caret().on;
}

}  // namespace platform::user::detail
