#include "platform/user/event_loop.h"

#include <algorithm>
#include <utility>

#include "platform/text/utf8.h"
#include "platform/user/busy.h"
#include "platform/user/caret.h"
#include "platform/user/dialog_manager.h"
#include "platform/user/focus.h"
#include "platform/user/geometry.h"
#include "platform/user/painting.h"
#include "platform/user/timers.h"

namespace platform::user::detail {

namespace {

// Pops the loop's dialog off the modal stack however the loop ends.
class ModalEntry {
public:
    explicit ModalEntry(HWND dialog) { state().modal_stack.push_back(dialog); }
    ModalEntry(ModalEntry const&) = delete;
    ModalEntry& operator=(ModalEntry const&) = delete;
    ~ModalEntry() { state().modal_stack.pop_back(); }
};

UINT mouse_message(Event const& ev) {
    bool const left = ev.button == MouseButton::left;
    bool const right = ev.button == MouseButton::right;
    switch (ev.type) {
        case Event::Type::mouse_move:
            return WM_MOUSEMOVE;
        case Event::Type::mouse_down:
            return left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : 0;
        case Event::Type::mouse_up:
            return left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : 0;
        default:
            return 0;
    }
}

void show_pointer_shape(Window const& top, PointerShape shape) {
    if (top.top->pointer != shape) {
        top.top->pointer = shape;
        backend().set_pointer_shape(top.top->surface, shape);
    }
}

// How long the loop may wait for the display: until the next timer is due, else without a limit
// (nothing but the display's events and the timers changes the loop's state while it waits).
Milliseconds wait_for_display() {
    std::optional<Milliseconds> const due = next_timer_due();
    if (!due) {
        return kWaitForever;
    }
    return std::max(*due - backend().now(), Milliseconds(0));
}

// Mouse input goes to the window that holds the left button, else to the enabled child under
// the point; a click activates an inactive window first.
void mouse(Window const& top, Event const& ev) {
    UINT const message = mouse_message(ev);
    if (!is_enabled(top)) {
        show_pointer_shape(top, PointerShape::arrow);  // nothing here takes input
        return;
    }
    if (message == 0) {
        return;
    }
    HWND const top_handle = top.handle;
    if (ev.type == Event::Type::mouse_down && state().active != top_handle) {
        activate_window(top_handle, false);
    }
    Window* t = find(top_handle);
    if (t == nullptr) {
        return;
    }
    Window* target = find(state().capture);
    if (target == nullptr || top_level_of(*target) != t) {
        target = &hit_test(*t, {ev.x, ev.y});
    }
    HWND const handle = target->handle;
    show_pointer_shape(*t,
                       target->kind == WindowKind::edit ? PointerShape::text : PointerShape::arrow);
    POINT const origin = surface_origin(*target);
    LPARAM const where = MAKELPARAM(WORD(ev.x - origin.x), WORD(ev.y - origin.y));
    if (message == WM_LBUTTONDOWN) {
        state().capture = handle;
    }
    SendMessageA(handle, message, 0, where);
    if (message == WM_LBUTTONUP) {
        state().capture = nullptr;
    }
}

// Keys go to the focused window of the surface; a dialog's own keys are taken first.
HWND key_target(Window const& top) {
    HWND const focus = state().focus;
    return focus != nullptr && is_descendant_or_self(top.handle, focus) ? focus : top.handle;
}

// The desktop's keys for a context menu: the Menu key and Shift+F10.
bool is_context_menu_key(Event const& ev) {
    unsigned const others = ev.modifiers & (kControl | kAlt);
    return others == 0 && (ev.key == VK_APPS || (ev.key == VK_F10 && (ev.modifiers & kShift)));
}

// The message filter sees a keyboard message before the dialog manager and the target do; true
// when it took it.
bool filtered(HWND target, UINT message, WPARAM wParam) {
    MessageFilter const filter = state().message_filter;
    return filter != nullptr && filter(MSG{target, message, wParam, 0});
}

UINT key_message(Event const& ev) {
    bool const alt = (ev.modifiers & kAlt) != 0;
    if (ev.type == Event::Type::key_down) {
        return alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    }
    return alt ? WM_SYSKEYUP : WM_KEYUP;
}

void key(Window const& top, Event const& ev) {
    if (!is_enabled(top)) {
        return;
    }
    HWND const top_handle = top.handle;
    UINT const message = key_message(ev);
    if (filtered(key_target(top), message, ev.key)) {
        return;
    }
    Window* t = find(top_handle);
    if (t == nullptr) {
        return;
    }
    if (ev.type == Event::Type::key_down) {
        if (t->kind == WindowKind::dialog && dialog_key(top_handle, ev.key, ev.modifiers)) {
            return;
        }
        if (is_context_menu_key(ev)) {
            HWND const target = key_target(*t);
            SendMessageA(target, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target), LPARAM(-1));
            return;
        }
    }
    SendMessageA(key_target(*t), message, ev.key, 0);
}

void text(Window const& top, Event const& ev) {
    if (!is_enabled(top)) {
        return;
    }
    HWND const top_handle = top.handle;
    for (std::size_t pos = 0; pos < ev.text.size();) {
        char32_t const code = utf8::next(ev.text, pos);
        Window* t = find(top_handle);
        if (t == nullptr) {
            return;
        }
        HWND const target = key_target(*t);
        if (!filtered(target, WM_CHAR, code)) {
            SendMessageA(target, WM_CHAR, code, 0);
        }
    }
}

// A disabled window (the owner of a running modal dialog) cannot become active: the display is
// asked to give the focus back to the innermost dialog.
void focus_in(Window& top) {
    if (is_enabled(top)) {
        activate_window(top.handle, false);
        return;
    }
    State const& s = state();
    if (!s.modal_stack.empty()) {
        if (Window* modal = find(s.modal_stack.back()); modal != nullptr && modal->top->shown) {
            backend().activate(modal->top->surface);
        }
    }
}

// A control that assistive technology asks to focus gets it as a click would give it: only in an
// enabled window, which becomes active first.
void focus_request(Window& top, Event const& ev) {
    if (!is_enabled(top)) {
        return;
    }
    HWND const top_handle = top.handle;
    HWND const target = hit_test(top, {ev.x, ev.y}).handle;
    if (state().active != top_handle) {
        activate_window(top_handle, false);
    }
    if (IsWindow(target) && is_descendant_or_self(top_handle, target)) {
        SetFocus(target);
    }
}

}  // namespace

void dispatch_event(Event const& ev) {
    if (ev.type == Event::Type::caret_blink_changed) {
        caret_blink_changed();
        return;
    }
    Window* top = find_top_level_of_surface(ev.surface);
    if (top == nullptr) {
        return;
    }
    switch (ev.type) {
        case Event::Type::mouse_down:
        case Event::Type::mouse_up:
        case Event::Type::mouse_move:
            mouse(*top, ev);
            break;
        case Event::Type::key_down:
        case Event::Type::key_up:
            key(*top, ev);
            break;
        case Event::Type::text:
            text(*top, ev);
            break;
        case Event::Type::focus_in:
            focus_in(*top);
            break;
        case Event::Type::focus_out:
            deactivate_window(top->handle);
            break;
        case Event::Type::close:
            if (is_enabled(*top)) {
                SendMessageA(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            break;
        case Event::Type::minimised:
        case Event::Type::restored:
            set_iconic(*top, ev.type == Event::Type::minimised);
            break;
        case Event::Type::focus_request:
            focus_request(*top, ev);
            break;
        case Event::Type::expose:
            break;  // the display shows the backing store again by itself
        case Event::Type::scale_changed:
            repaint_at_scale(*top, ev.scale);
            break;
        case Event::Type::caret_blink_changed:  // for no surface: taken before
            break;
    }
}

bool take_close_during_hold(SurfaceId surface) {
    State& s = state();
    Window const* top = find_top_level_of_surface(surface);
    if (!s.holding || s.ending || top == nullptr || !is_enabled(*top)) {
        return false;
    }
    s.ending = true;
    return true;
}

void end_if_closed_during_hold() {
    if (std::exchange(state().ending, false)) {
        throw ClosedDuringHold{};
    }
}

void run_modal_loop(HWND dialog) {
    ModalEntry const entry(dialog);
    for (;;) {
        Window* w = find(dialog);
        if (w == nullptr || w->top->ended) {
            break;
        }
        Event ev;
        bool got = false;
        {
            HoldScope const waiting(false);
            run_due_timers(backend().now());
            paint_all();
            got = next_input(ev, wait_for_display());
        }
        if (got) {
            HoldScope const dispatching(true);
            BusyScope const busy;
            dispatch_event(ev);
        }
    }
}

}  // namespace platform::user::detail

namespace platform::user {

void set_message_filter(MessageFilter filter) {
    detail::state().message_filter = filter;
}

}  // namespace platform::user
