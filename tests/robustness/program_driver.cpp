/*
 * Turns each event into calls on the headless display, looking up its window or control at that
 * moment and dropping the event when there is none. Keys and text also need a surface with the
 * focus. During is the one event that works across time: it stores its later events, arms a
 * one-shot hook on the next sleep or present, then gives its immediate events. The hook re-arms
 * itself until its count runs out and then gives the stored events, from within the program's own
 * sleep or present. Disarm has to be called to drop a hook that never fired.
 */
#include "tests/robustness/program_driver.h"

#include "platform/testing/inspection.h"
#include "platform/user/user.h"
#include "resources/resource.h"
#include "tests/robustness/program_state.h"

namespace robustness {

namespace {

// Right and bottom edges count as outside, as in any RECT. An id with no control fails in
// GetWindowRect and is passed over, so gaps in the range do no harm.
bool InsideAnyControl(HWND dialog, LONG x, LONG y) {
    for (int id = IDC_SQUARE_FIRST; id <= IDC_LIVE_DISPLAY; ++id) {
        RECT rect{};
        if (GetWindowRect(GetDlgItem(dialog, id), &rect) && x >= rect.left && x < rect.right &&
            y >= rect.top && y < rect.bottom) {
            return true;
        }
    }
    return false;
}

// A point of the dialog's own background, searched from the bottom-right corner.
POINT BackgroundPoint(HWND dialog) {
    RECT client{};
    GetClientRect(dialog, &client);
    for (LONG y = client.bottom - 2; y > 0; y -= 7) {
        for (LONG x = client.right - 2; x > 0; x -= 7) {
            if (!InsideAnyControl(dialog, x, y)) {
                return {x, y};
            }
        }
    }
    // Reached when every probed point is covered, or when the client area is too small to be
    // probed.
    return {1, 1};
}

}  // namespace

void Driver::Perform(Event const& event) {
    std::visit([this](auto const& e) { Perform(e); }, event.action);
}

// The count and the trigger can stay as they are, since During sets both before it arms anything.
void Driver::Disarm() {
    display_.on_next_sleep(nullptr);
    display_.on_next_present(nullptr);
    later_.clear();
    closed_around_hold_ = false;
}

platform::SurfaceId Driver::Board() const {
    return platform::user::surface_of(BoardWindow());
}

platform::SurfaceId Driver::Resolve(Target target) const {
    switch (target) {
        case Target::active:
            return display_.active();
        case Target::board:
            return Board();
        case Target::newest: {
            std::vector<platform::SurfaceId> const alive = display_.surfaces();
            return alive.empty() ? platform::kNoSurface : alive.back();
        }
    }
    return platform::kNoSurface;
}

// The bytes are recorded first, so that a check that runs while the text is being given already
// knows them as typed.
void Driver::TypeText(std::string const& text) {
    for (char const c : text) {
        typed_.set(static_cast<unsigned char>(c));
    }
    display_.type(text);
}

void Driver::Perform(ClickControl const& e) {
    HWND const control = GetDlgItem(BoardWindow(), e.id);
    RECT rect{};
    if (!GetWindowRect(control, &rect)) {
        return;
    }
    // The position is in thousandths of the control: with edges 100 and 120, 500 gives 100 + 20 *
    // 500 / 1000 = 110. Multiplying first keeps the integer division from giving 0, and 1000 lands
    // on the edge just outside.
    LONG const x = rect.left + (rect.right - rect.left) * e.across / 1000;
    LONG const y = rect.top + (rect.bottom - rect.top) * e.down / 1000;
    display_.click(Board(), x, y, e.button);
}

void Driver::Perform(ClickAt const& e) {
    if (platform::SurfaceId const surface = Resolve(e.target); surface != platform::kNoSurface) {
        display_.click(surface, e.x, e.y, e.button);
    }
}

void Driver::Perform(Type const& e) {
    if (HasFocus()) {
        TypeText(e.text);
    }
}

void Driver::Perform(Key const& e) {
    if (HasFocus()) {
        display_.key(e.key, e.modifiers);
    }
}

void Driver::Perform(Space const&) {
    if (HasFocus()) {
        // The text goes between press and release, as with a real space bar, where a button and a
        // text box react to different parts of the same stroke.
        display_.key_down(VK_SPACE);
        TypeText(" ");
        display_.key_up(VK_SPACE);
    }
}

void Driver::Perform(SystemMenu const& e) {
    if (e.by_right_click) {
        HWND const board = BoardWindow();
        if (board == nullptr) {
            return;
        }
        POINT const at = BackgroundPoint(board);
        display_.click(Board(), at.x, at.y, MouseButton::right);
    } else if (HasFocus()) {
        display_.key(VK_SPACE, platform::kAlt);
    }
    // Asked again after the opening input, because with no focus the choice would go to another
    // program.
    if (!HasFocus()) {
        return;
    }
    switch (e.choice) {
        case MenuChoice::escape:
            display_.key(VK_ESCAPE);
            break;
        case MenuChoice::about_letter:
            display_.key('A');
            break;
        case MenuChoice::close_letter:
            display_.key('F');
            break;
        case MenuChoice::down_enter:
        case MenuChoice::up_enter:
            for (int n = 0; n < e.count; ++n) {
                // A count of 0 leaves just the Enter, on whatever the menu has selected when it
                // opens.
                display_.key(e.choice == MenuChoice::down_enter ? VK_DOWN : VK_UP);
            }
            display_.key(VK_RETURN);
            break;
        case MenuChoice::click_outside: {
            // The bottom-right corner: the menu opens at the top-left or at the click.
            RECT client{};
            GetClientRect(GetActiveWindow(), &client);
            display_.click(display_.active(), client.right - 2, client.bottom - 2);
            break;
        }
    }
}

void Driver::Perform(FocusOut const&) {
    if (HasFocus()) {
        display_.focus_out(display_.active());
    }
}

void Driver::Perform(FocusIn const& e) {
    if (platform::SurfaceId const surface = Resolve(e.target); surface != platform::kNoSurface) {
        display_.focus_in(surface);
    }
}

void Driver::Perform(Minimise const&) {
    if (platform::SurfaceId const surface = Board(); surface != platform::kNoSurface) {
        display_.minimise(surface);
    }
}

void Driver::Perform(Restore const&) {
    if (platform::SurfaceId const surface = Board(); surface != platform::kNoSurface) {
        display_.restore(surface);
    }
}

void Driver::Perform(Close const& e) {
    if (platform::SurfaceId const surface = Resolve(e.target); surface != platform::kNoSurface) {
        // Noted before the close is given, as the board may be gone afterwards. A board that is
        // disabled, as under a modal box, does not count.
        if (in_during_ && surface == Board() && IsWindowEnabled(BoardWindow())) {
            closed_around_hold_ = true;
        }
        display_.close(surface);
    }
}

void Driver::Perform(During const& e) {
    trigger_ = e.trigger;
    remaining_ = e.count;
    later_ = e.later;
    // The hook comes first, because the immediate events are what make the program sleep or
    // present.
    ArmHold();
    in_during_ = true;
    for (Event const& now : e.now) {
        Perform(now);
    }
    in_during_ = false;
}

void Driver::ArmHold() {
    auto hook = [this] {
        // With a count of 3 the first two calls re-arm and the third gives the events. A count of
        // 1 or less gives them at the first call.
        if (--remaining_ > 0) {
            ArmHold();
            return;
        }
        in_during_ = true;
        // Emptied before the events run, since one of them may be another During that fills the
        // list again.
        for (Event const& event : std::exchange(later_, {})) {
            Perform(event);
        }
        in_during_ = false;
    };
    if (trigger_ == Trigger::sleep) {
        display_.on_next_sleep(hook);
    } else {
        display_.on_next_present(hook);
    }
}

}  // namespace robustness
