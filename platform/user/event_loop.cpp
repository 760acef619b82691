#include "platform/user/event_loop.h"

#include <algorithm>

#include "platform/text/utf8.h"
#include "platform/user/dialog_manager.h"
#include "platform/user/focus.h"
#include "platform/user/geometry.h"
#include "platform/user/painting.h"
#include "platform/user/timers.h"

namespace platform::user::detail {

namespace {

// How long one wait for the display lasts before the loop looks at its own state again. Nothing
// but the display's events changes that state while the loop waits, so the wait can be long.
constexpr Milliseconds kWait{1000};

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

// How long the loop may wait for the display: until the next timer is due, at most `longest`.
Milliseconds wait_for_display(Milliseconds longest) {
    std::optional<Milliseconds> const due = next_timer_due();
    if (!due) {
        return longest;
    }
    return std::clamp(*due - backend().now(), Milliseconds(0), longest);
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
HWND key_target(Window& top) {
    HWND const focus = state().focus;
    return focus != nullptr && is_descendant_or_self(top.handle, focus) ? focus : top.handle;
}

void key(Window& top, Event const& ev) {
    if (!is_enabled(top)) {
        return;
    }
    bool const alt = (ev.modifiers & kAlt) != 0;
    if (ev.type == Event::Type::key_down) {
        if (top.kind == WindowKind::dialog && dialog_key(top.handle, ev.key, ev.modifiers)) {
            return;
        }
        SendMessageA(key_target(top), alt ? WM_SYSKEYDOWN : WM_KEYDOWN, ev.key, 0);
    } else {
        SendMessageA(key_target(top), alt ? WM_SYSKEYUP : WM_KEYUP, ev.key, 0);
    }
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
        SendMessageA(key_target(*t), WM_CHAR, code, 0);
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

}  // namespace

void dispatch_event(Event const& ev) {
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
        case Event::Type::expose:
            break;  // the display shows the backing store again by itself
    }
}

void run_modal_loop(HWND dialog) {
    state().modal_stack.push_back(dialog);
    for (;;) {
        Window* w = find(dialog);
        if (w == nullptr || w->top->ended) {
            break;
        }
        run_due_timers(backend().now());
        paint_all();
        Event ev;
        if (backend().next_event(ev, wait_for_display(kWait))) {
            dispatch_event(ev);
        }
    }
    state().modal_stack.pop_back();
}

}  // namespace platform::user::detail
