/*
 * Keeps a second account of what the program should show, fed by the messages it receives and the
 * pauses it makes, and compares it with the real windows, board records and pixels. Expect is
 * called before an input and predicts its notifications; sent and returned then follow the nesting
 * of messages and update the model. Compare, or Ended after the program has finished, checks the
 * outcome. Message depth ties it together: a search, a replay or an open menu lasts until the
 * message that began it returns. Faults noticed between comparisons are kept in seen_, which the
 * next comparison reports first.
 */
#include "tests/robustness/program_model.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <utility>
#include <variant>

#include "platform/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/inspection.h"
#include "platform/testing/update_region.h"
#include "platform/text/utf8.h"
#include "platform/user/user.h"
#include "platform/user/window_observer.h"
#include "resources/resource.h"
#include "tests/robustness/engine_tours.h"
#include "tests/robustness/program_state.h"
#include "window/live_display.h"

namespace robustness {

namespace {

constexpr char kAboutTitle[] = "A propos de Sautelon";
constexpr platform::Milliseconds kReplayPause{600};

}  // namespace

// Green rises over moves 1..21, blue takes over on 22..42 while green falls, red on 43..64 while
// blue falls.
COLORREF RampColour(int k) {
    int red = 0;
    int green = 0;
    int blue = 0;
    if (k <= 21) {
        // Green runs from 55 at move 1 to 255 at move 21. At move 22 it is 235 with blue at 55,
        // and at move 43 red starts at 45 with blue at 255. Falling channels go below zero, green
        // first at move 34 (675 - 680 = -5), and without the clamp the cast to BYTE would turn -5
        // into 251.
        green = 10 * k + 45;
    } else if (k <= 42) {
        green = std::max(0, 675 - 20 * k);
        blue = 10 * k - 165;
    } else {
        red = 10 * k - 385;
        blue = std::max(0, 1115 - 20 * k);
    }
    return RGB(BYTE(red), BYTE(green), BYTE(blue));
}

// True when the written bytes appear in the text in order and every other byte was typed, each
// typed byte serving once. With "1" written and "2" typed, "12" and "21" pass, but "122" fails on
// the second 2. Typed bytes missing from the text are accepted.
bool IsTypedInto(std::string_view text, std::string_view written, std::string_view typed) {
    std::array<int, 256> spare{};
    for (char const c : typed) {
        ++spare[static_cast<unsigned char>(c)];
    }
    std::size_t matched = 0;
    for (char const c : text) {
        // Taking the earliest match loses nothing: whichever of several equal bytes is matched,
        // the same bytes are left over for the typed text to cover.
        if (matched < written.size() && c == written[matched]) {
            ++matched;
        } else if (--spare[static_cast<unsigned char>(c)] < 0) {
            return false;
        }
    }
    // A written byte that is gone makes this false, which is why boxes with erased text are not
    // compared at all.
    return matched == written.size();
}

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

std::string Hex(COLORREF colour) {
    char out[16];
    std::snprintf(out, sizeof out, "#%02X%02X%02X", unsigned(GetRValue(colour)),
                  unsigned(GetGValue(colour)), unsigned(GetBValue(colour)));
    return out;
}

// The messages by which clicks, keys and commands arrive. Painting is not among them, so it may go
// on while a search or a replay holds the program.
bool IsHoldingInput(UINT message) {
    return message == WM_COMMAND || message == WM_SYSCOMMAND || message == WM_CHAR ||
           message == WM_KEYDOWN || message == WM_LBUTTONDOWN || message == WM_RBUTTONUP;
}

}  // namespace

// Puts the model in the state of a newly opened window, with -1 for no tour yet. A failure already
// recorded is left in place and outlasts the restart.
void ProgramModel::Restart() {
    running_ = true;
    just_opened_ = true;
    start_square_ = 0;
    live_display_ = false;
    last_tour_ = -1;
    about_open_ = false;
    boxes_.fill(Box{});
    coloured_boxes_ = 0;
    depth_ = 0;
    hold_depth_ = 0;
    board_menu_depth_ = 0;
    replaying_ = false;
    replay_pauses_ = 0;
}

// Keeps the first failure, since later ones may merely follow from it.
void ProgramModel::Record(std::string check, std::string detail) {
    if (!seen_) {
        seen_ = Failure{std::move(check), std::move(detail)};
    }
}

// Setting a box's text replaces all that was in it, so earlier typing and erasing stop mattering
// and the box can be compared exactly again.
void ProgramModel::Write(int square, std::string text) {
    Box& box = boxes_[std::size_t(square)];
    box.written = std::move(text);
    box.typed.clear();
    box.erased = false;
}

// A box that paints shows the ramp colour of its move only while a replay runs.
void ProgramModel::Painted(HWND wnd, int square) {
    Box& box = boxes_[std::size_t(square)];
    Paint paint = Paint::base;
    int move = 0;
    // A replay before any tour has no moves to colour by, so its boxes stay in the base colouring.
    if (replaying_ && last_tour_ >= 0) {
        paint = Paint::ramp;
        move = TourFrom(last_tour_).move_of[std::size_t(square)];
    }
    // When the colouring is the same as before, it makes no difference how much of the box is
    // painted.
    if (paint == box.paint && move == box.ramp_move) {
        return;
    }
    // Painting part of the box leaves the rest in its earlier colours.
    RECT const update = platform::testing::update_region(wnd);
    RECT client{};
    GetClientRect(wnd, &client);
    if (update.left > client.left || update.top > client.top || update.right < client.right ||
        update.bottom < client.bottom) {
        // A box in mixed colours is left out of the pixel checks until it is painted whole.
        paint = Paint::mixed;
        move = 0;
    }
    if (paint != box.paint || move != box.ramp_move) {
        // Adds the change in this box's share of the count: base to ramp is +1, ramp to mixed 0,
        // mixed to base -1. The count has to be exact, because the WM_PAINT case skips its work
        // when it is zero.
        coloured_boxes_ += (paint != Paint::base ? 1 : 0) - (box.paint != Paint::base ? 1 : 0);
        box.paint = paint;
        box.ramp_move = move;
        box.paint_changed = true;
    }
}

void ProgramModel::Reset() {
    for (int s = 0; s < kSquareCount; ++s) {
        Write(s, "");
    }
}

// The 1 is written after the reset, which would otherwise clear it.
void ProgramModel::Select(int square) {
    start_square_ = square;
    Reset();
    Write(square, "1");
}

// The tour is taken as found at once, before the program has searched. With the live display off,
// the numbers come one by one through Paused; with it on, the final state is written here.
void ProgramModel::Start() {
    last_tour_ = start_square_;
    if (!live_display_) {
        BeginReplay();
        return;
    }
    // The live display leaves every square's last number, entered last; the start square's box
    // is never written.
    EngineTour const& tour = TourFrom(last_tour_);
    for (int s = 0; s < kSquareCount; ++s) {
        if (s != start_square_) {
            Write(s, std::to_string(tour.move_of[std::size_t(s)]));
        }
    }
}

// Also used alone by PROGRESS, which replays the last tour without a new one being set.
void ProgramModel::BeginReplay() {
    replaying_ = true;
    replay_pauses_ = 0;
}

// Follows a replay through its pauses, the moments when the program stands still and its boxes can
// be compared. Nothing is checked once the model has ended or a failure is recorded.
void ProgramModel::Paused(platform::Milliseconds duration) {
    if (!running_ || seen_) {
        return;
    }
    if (!replaying_) {
        Record("pause", "a pause of " + std::to_string(duration.count()) + " ms outside a replay");
        return;
    }
    // The number of the pause is the number of the move just written, so the 64 moves give 64
    // pauses and a 65th is a fault.
    int const k = ++replay_pauses_;
    if (duration != kReplayPause || k > kSquareCount) {
        Record("pause", "pause " + std::to_string(k) + " of the replay lasts " +
                            std::to_string(duration.count()) + " ms");
        return;
    }
    // The replay has just written move k (when the board holds a tour); the next move's box
    // still shows what it showed before.
    if (last_tour_ >= 0) {
        EngineTour const& tour = TourFrom(last_tour_);
        // Moves count from 1 and the array from 0: pause 1 checks square_of[0], and square_of[k]
        // below is the move still to come.
        int const square = tour.square_of[std::size_t(k - 1)];
        Write(square, std::to_string(k));
        if (std::optional<Failure> f = CompareBoxText(square)) {
            Record("replay", "at pause " + std::to_string(k) + ": " + f->detail);
            return;
        }
        if (k < kSquareCount) {
            // Catches a program that writes a number one pause too early, which a check of the
            // current box alone would miss.
            if (std::optional<Failure> f = CompareBoxText(tour.square_of[std::size_t(k)])) {
                Record("replay", "at pause " + std::to_string(k) + " (before move " +
                                     std::to_string(k + 1) + "): " + f->detail);
                return;
            }
        }
    }
    if (k == kSquareCount) {
        // The whole replayed board, still held: every box in the colour of its move.
        for (int s = 0; s < kSquareCount; ++s) {
            if (std::optional<Failure> f = CompareBoxText(s)) {
                Record("replay", "after the last pause: " + f->detail);
                return;
            }
        }
        if (std::optional<Failure> f = ComparePixels()) {
            Record("replay_colour", "after the last pause: " + f->detail);
        }
    }
}

// Gives -1 for anything that is not a box. The parent is compared first, because a control of
// another window could carry the same id.
int ProgramModel::SquareOfBox(HWND wnd) const {
    HWND const board = BoardWindow();
    if (board == nullptr || GetParent(wnd) != board) {
        return -1;
    }
    int const id = GetDlgCtrlID(wnd);
    return id >= IDC_SQUARE_FIRST && id <= IDC_SQUARE_LAST ? id - IDC_SQUARE_FIRST : -1;
}

namespace {

// Joins several lambdas into one visitor by inheriting all their call operators. Overload
// resolution then picks the one for the event's type, and a generic lambda takes the types that
// have none of their own.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Tab moves among the four tab stops alone, in template order; from anywhere else it enters
// them at an end.
int TabStopAfter(int focused, bool backward) {
    static int const stops[] = {IDC_START, IDC_RESET, IDC_PROGRESS, IDC_LIVE_DISPLAY};
    int const count = static_cast<int>(std::size(stops));
    for (int i = 0; i < count; ++i) {
        if (stops[i] == focused) {
            // Going back adds count - 1 instead of subtracting 1, so the index is never negative:
            // from START, (0 + 3) % 4 = 3 gives the live display box.
            return stops[(i + (backward ? count - 1 : 1)) % count];
        }
    }
    return backward ? stops[count - 1] : stops[0];
}

bool IsArrow(UINT key) {
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

bool IsBox(int id) {
    return id >= IDC_SQUARE_FIRST && id <= IDC_SQUARE_LAST;
}

// Inside a box the board's own moves: Up and Down to the box above or below, Left and Right to
// the box beside once the caret stands at the text's start or end; nothing past an edge.
int BoxArrowTarget(int focused, UINT key, std::size_t caret, std::size_t length) {
    // Row 0 is the bottom row, so Up adds 8: from square 10, in row 1 and column 2, Up leads to 18
    // and Down to 2. When no move applies the result is the focused box itself, which the caller
    // reads as no change of focus.
    int const square = focused - IDC_SQUARE_FIRST;
    int const row = square / 8;
    int const column = square % 8;
    int next = square;
    if (key == VK_UP && row < 7) {
        next = square + 8;
    } else if (key == VK_DOWN && row > 0) {
        next = square - 8;
    } else if (key == VK_LEFT && caret == 0 && column > 0) {
        next = square - 1;
    } else if (key == VK_RIGHT && caret == length && column < 7) {
        next = square + 1;
    }
    return SquareBoxId(next);
}

// Elsewhere the dialog manager's: the board's 68 controls are one group, in template order
// (boxes 0 to 31, the four tab stops, boxes 32 to 63), round.
int GroupArrowTarget(int focused, UINT key) {
    constexpr std::size_t count = kSquareCount + 4;
    // Built at compile time. The four tab stops go in just before box 32, so Left from START leads
    // to box 31 and Down from the live display box to box 32.
    static constexpr std::array<int, count> order = [] {
        std::array<int, count> ids{};
        std::size_t at = 0;
        for (int s = 0; s < kSquareCount; ++s) {
            if (s == 32) {
                for (int const id : {IDC_START, IDC_RESET, IDC_PROGRESS, IDC_LIVE_DISPLAY}) {
                    ids[at++] = id;
                }
            }
            ids[at++] = SquareBoxId(s);
        }
        return ids;
    }();
    auto const* const at = std::find(order.begin(), order.end(), focused);
    if (at == order.end()) {
        // A control outside the group gives 0, which in an expectation means that the focus is not
        // checked.
        return 0;
    }
    auto const i = static_cast<std::size_t>(at - order.begin());
    bool const backward = key == VK_UP || key == VK_LEFT;
    return order[(i + (backward ? count - 1 : 1)) % count];
}

bool IsPushButton(int id) {
    return id == IDC_START || id == IDC_RESET || id == IDC_PROGRESS;
}

enum class MenuOutcome : std::uint8_t {
    stays_open,
    closes,
    opens_about,
    closes_board,
    unpredicted
};

// The board's system menu holds "&Fermer", a separator and the About entry. Opened from the
// keyboard its first entry is selected, opened with a right click none; Down and Up skip the
// separator and wrap round, Up with none selected starting from the first.
MenuOutcome OutcomeOf(SystemMenu const& e) {
    // The menu has two entries to select, so only the parity of the key presses matters. From the
    // keyboard the close entry is selected first: one Down reaches About, two come back to close.
    bool const odd = e.count % 2 == 1;
    switch (e.choice) {
        case MenuChoice::escape:
            return MenuOutcome::closes;
        case MenuChoice::about_letter:
            return MenuOutcome::opens_about;
        case MenuChoice::close_letter:
            return MenuOutcome::closes_board;
        case MenuChoice::click_outside:
            // Opened at a right click near the corner, the menu lies under the click meant to
            // fall outside it.
            return e.by_right_click ? MenuOutcome::unpredicted : MenuOutcome::closes;
        case MenuChoice::down_enter:
            if (e.by_right_click) {
                // With nothing selected, Enter alone chooses nothing and the menu stays. The first
                // Down then lands on the close entry, so the parity is the reverse of the
                // keyboard's.
                return e.count == 0 ? MenuOutcome::stays_open
                                    : (odd ? MenuOutcome::closes_board : MenuOutcome::opens_about);
            }
            return odd ? MenuOutcome::opens_about : MenuOutcome::closes_board;
        case MenuChoice::up_enter:
            return odd ? MenuOutcome::opens_about : MenuOutcome::closes_board;
    }
    return MenuOutcome::unpredicted;
}

}  // namespace

// Has to run before the event is given, as it reads the focus and the caret from the live windows
// and empties the list that Command fills. CompareExpectation settles the result afterwards.
void ProgramModel::Expect(Event const& event) {
    expected_.reset();
    notified_.clear();
    HWND const board = BoardWindow();
    // Predictions are made only for a board that is active, not minimised, and free of menu, About
    // box and hold. In other states the expectation stays empty and the later check passes without
    // comparing.
    bool const quiet = running_ && !about_open_ && board_menu_depth_ == 0 && hold_depth_ == 0 &&
                       GetActiveWindow() == board &&
                       display_.active() == platform::user::surface_of(board) && !IsIconic(board);
    if (!quiet) {
        return;
    }
    HWND const focus = GetFocus();
    // 0 stands for no control of the board.
    int const focused = focus != nullptr && GetParent(focus) == board ? GetDlgCtrlID(focus) : 0;
    // An empty list is a prediction too: the board must get no click or focus notification. A
    // focus of 0 leaves the focus unchecked.
    auto const expect = [this](std::vector<Notification> notifications, int focus_after = 0) {
        expected_ = Expectation{std::move(notifications), focus_after};
    };
    Notification const cancel{IDCANCEL, BN_CLICKED};
    std::visit(Overloaded{
                   [&](ClickControl const& e) {
                       // Boxes overlap at their edges, so a click there could belong to a
                       // neighbour. The middle, from 150 to 850 thousandths each way, is certain.
                       bool const clear_of_neighbours =
                           e.across >= 150 && e.across <= 850 && e.down >= 150 && e.down <= 850;
                       if (e.button != MouseButton::left || !clear_of_neighbours) {
                           return;
                       }
                       if (e.id < IDC_SQUARE_FIRST || e.id > IDC_SQUARE_LAST) {
                           expect({{e.id, BN_CLICKED}});
                       } else if (focused == e.id) {
                           // A box that already has the focus does not gain it again, so no
                           // EN_SETFOCUS is expected.
                           expect({}, e.id);
                       } else {
                           expect({{e.id, EN_SETFOCUS}}, e.id);
                       }
                   },
                   [&](Key const& e) {
                       if (e.key == VK_TAB && (e.modifiers & ~platform::kShift) == 0) {
                           // Shift is the one modifier let through above, so any modifier here
                           // means backward.
                           expect({}, TabStopAfter(focused, e.modifiers != 0));
                       } else if (e.key == VK_RETURN && e.modifiers == 0) {
                           // Enter presses the push button that has the focus; from any other
                           // control it reaches the board as IDOK.
                           expect({{IsPushButton(focused) ? focused : IDOK, BN_CLICKED}});
                       } else if ((e.key == VK_ESCAPE && e.modifiers == 0) ||
                                  (e.key == VK_F4 && e.modifiers == platform::kAlt)) {
                           expect({cancel});
                       } else if (IsArrow(e.key) && e.modifiers == 0 && focused != 0) {
                           int const target =
                               IsBox(focused)
                                   ? BoxArrowTarget(focused, e.key, platform::user::caret_of(focus),
                                                    platform::user::window_text(focus).size())
                                   : GroupArrowTarget(focused, e.key);
                           // Only a box reports gaining the focus here, so moving to a button, or
                           // not moving, is expected to bring no notification.
                           if (target == focused || !IsBox(target)) {
                               expect({}, target);
                           } else {
                               expect({{target, EN_SETFOCUS}}, target);
                           }
                       } else if (e.key == VK_SPACE && e.modifiers == platform::kAlt) {
                           expect({});
                           // Set after expect, which replaces the whole expectation.
                           expected_->menu_open_after = true;
                       }
                   },
                   [&](Space const&) {
                       if (IsPushButton(focused) || focused == IDC_LIVE_DISPLAY) {
                           expect({{focused, BN_CLICKED}});
                       } else {
                           // In a text box the space is just text, so no command follows.
                           expect({});
                       }
                   },
                   [&](Close const& e) {
                       // The newest surface may not be the board, so that target is predicted only
                       // when a single surface exists.
                       if (e.target != Target::newest || display_.surfaces().size() == 1) {
                           expect({cancel});
                       }
                   },
                   [&](SystemMenu const& e) {
                       MenuOutcome const outcome = OutcomeOf(e);
                       if (outcome == MenuOutcome::unpredicted) {
                           return;
                       }
                       expect(outcome == MenuOutcome::closes_board
                                  ? std::vector<Notification>{cancel}
                                  : std::vector<Notification>{});
                       expected_->menu_open_after = outcome == MenuOutcome::stays_open;
                       expected_->about_open_after = outcome == MenuOutcome::opens_about;
                   },
                   [](auto const&) {},
               },
               event.action);
}

static std::string Describe(std::vector<Notification> const& list) {
    std::string out = "{";
    for (Notification const& n : list) {
        out += (out.size() > 1 ? ", " : "") +
               std::string(n.code == EN_SETFOCUS ? "focus " : "command ") + std::to_string(n.id);
    }
    return out + "}";
}

// Runs before the program has handled the command, so the model is already in its new state when
// the program's own pauses and paints arrive.
void ProgramModel::Command(HWND wnd, WPARAM wParam) {
    HWND const board = BoardWindow();
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    // Recorded for the expectation even when the model itself does nothing with it. The order of
    // arrival is kept, because the lists are compared element by element.
    if (wnd == board && (code == BN_CLICKED || code == EN_SETFOCUS)) {
        notified_.push_back({id, code});
    }
    if (wnd != board) {
        // The About box ends with OK or Cancel, whichever brought it there.
        if (about_open_ && (id == IDOK || id == IDCANCEL)) {
            about_open_ = false;
        }
        return;
    }
    if (code == EN_SETFOCUS && id >= IDC_SQUARE_FIRST && id <= IDC_SQUARE_LAST) {
        // Focus alone chooses the start square, whether it came by a click or by an arrow key.
        Select(id - IDC_SQUARE_FIRST);
        return;
    }
    if (code != BN_CLICKED) {
        return;
    }
    switch (id) {
        case IDC_START:
            // Marks the message that holds the program. Until it returns, further input is a
            // fault, and its return in returned() ends the hold and any replay.
            hold_depth_ = depth_;
            Start();
            break;
        case IDC_PROGRESS:
            hold_depth_ = depth_;
            BeginReplay();
            break;
        case IDC_RESET:
            Reset();
            break;
        case IDC_LIVE_DISPLAY:
            live_display_ = !live_display_;
            break;
        case IDOK:
        case IDCANCEL:
            running_ = false;
            break;
        default:
            break;
    }
}

void ProgramModel::sent(HWND wnd, UINT message, WPARAM wParam, LPARAM) {
    // Counted before the early exit, because returned() takes one off for every message. Skipping
    // it for an ended model would put the two out of step.
    ++depth_;
    if (!running_) {
        return;
    }
    // Looked at before the switch, so input that slips into a hold is reported and does not change
    // the model.
    if (hold_depth_ != 0 && IsHoldingInput(message)) {
        Record("held_input", "message " + std::to_string(message) + " (wParam " +
                                 std::to_string(wParam) +
                                 ") reached the program while a search or a replay held it");
        return;
    }
    switch (message) {
        case WM_COMMAND:
            Command(wnd, wParam);
            break;
        case WM_SYSCOMMAND:
            // Windows uses the low four bits of a system command itself, so they are masked off
            // before comparing.
            if (wnd == BoardWindow() && (wParam & 0xFFF0) == IDM_ABOUTBOX) {
                about_open_ = true;
            }
            if (wnd == BoardWindow() && (wParam & 0xFFF0) == SC_KEYMENU) {
                // The menu runs inside this message, so it counts as open until the message
                // returns or a choice arrives as another system command.
                board_menu_depth_ = depth_;
            } else if (wnd == BoardWindow() && board_menu_depth_ != 0) {
                board_menu_depth_ = 0;  // the menu has closed on this choice
            }
            break;
        case WM_RBUTTONUP:
            if (wnd == BoardWindow()) {
                // Releasing the right button opens the menu within this message. If the menu is
                // left without a choice, the return of the message marks it closed.
                board_menu_depth_ = depth_;
            }
            break;
        case WM_CHAR:
            // Control characters such as Backspace (8) or Delete (0x7F) are not text. The rest is
            // stored as UTF-8, since the box's text is compared byte by byte.
            if (int const s = SquareOfBox(wnd); s >= 0 && wParam >= 0x20 && wParam != 0x7F) {
                platform::utf8::append(boxes_[std::size_t(s)].typed, char32_t(wParam));
            }
            break;
        case WM_KEYDOWN:
            if (int const s = SquareOfBox(wnd);
                s >= 0 && (wParam == VK_BACK || wParam == VK_DELETE)) {
                // How much was removed depends on the caret and the selection, which the model
                // does not follow, so the text goes unchecked until it is next written.
                boxes_[std::size_t(s)].erased = true;
            }
            break;
        case WM_PAINT:
            // Outside a replay a box paints in the base colouring, as it already is.
            if (!replaying_ && coloured_boxes_ == 0) {
                break;
            }
            if (int const s = SquareOfBox(wnd); s >= 0) {
                Painted(wnd, s);
            }
            break;
        default:
            break;
    }
}

void ProgramModel::returned(HWND, UINT) {
    // Compared before the depth goes down, because sent stored it after counting the message in. A
    // START received at depth 2 is matched here at depth 2, and the depth then becomes 1.
    if (depth_ == board_menu_depth_) {
        board_menu_depth_ = 0;
    }
    if (depth_ == hold_depth_) {
        hold_depth_ = 0;
        // A replay that returns early or makes no pause at all is caught here; one that makes too
        // many is caught in Paused. A START with the live display on never sets replaying_ and so
        // passes.
        if (running_ && replaying_ && replay_pauses_ != kSquareCount) {
            Record("replay",
                   "the replay ended after " + std::to_string(replay_pauses_) + " pauses");
        }
        replaying_ = false;
    }
    --depth_;
}

std::optional<Failure> ProgramModel::CompareBoxText(int square) const {
    Box const& box = boxes_[std::size_t(square)];
    if (box.erased) {
        return std::nullopt;
    }
    std::string const shown = BoxText(square);
    // Typing is allowed for, but the written text has to survive it: with "12" written and "x"
    // typed, "1x2" passes and "1x" fails.
    if (shown == box.written || IsTypedInto(shown, box.written, box.typed)) {
        return std::nullopt;
    }
    return Failure{"box_text", "square " + std::to_string(square) + " shows \"" + shown +
                                   "\", the model \"" + box.written + "\"" +
                                   (box.typed.empty() ? "" : " with \"" + box.typed + "\" typed")};
}

// The box's background at two points clear of its edge, of its neighbours' overlap and of the
// digits, and, for a number shown alone, a pixel of the digits' colour across their middle.
std::optional<Failure> ProgramModel::CompareBoxPixels(int square) {
    ++pixel_checks_;
    Box const& box = boxes_[std::size_t(square)];
    HWND const control = GetDlgItem(BoardWindow(), SquareBoxId(square));
    RECT rect{};
    GetWindowRect(control, &rect);
    // Mixed boxes are filtered out by the caller, so the choice here is between the ramp colour
    // with white digits and the system's window colours.
    bool const ramp = box.paint == Paint::ramp && box.ramp_move >= 1;
    COLORREF const background = ramp ? RampColour(box.ramp_move) : GetSysColor(COLOR_WINDOW);
    COLORREF const digits = ramp ? kWhite : GetSysColor(COLOR_WINDOWTEXT);
    platform::SurfaceId const surface = platform::user::surface_of(BoardWindow());
    int const y = rect.top + 5;
    COLORREF const left = display_.pixel(surface, rect.left + 5, y);
    COLORREF const right = display_.pixel(surface, rect.right - 6, y);
    // The caret of a focused box may cover one of them.
    bool const focused = GetFocus() == control;
    // With the focus one matching point is enough; otherwise both have to match.
    bool const fits = focused ? (left == background || right == background)
                              : (left == background && right == background);
    if (!fits) {
        return Failure{
            "box_colour",
            "square " + std::to_string(square) + " is painted " + Hex(left) + "/" + Hex(right) +
                ", the model " + Hex(background) +
                (ramp ? " (move " + std::to_string(box.ramp_move) + ")" : " (base colouring)")};
    }
    // Digits are looked for only when the box shows exactly what the model wrote. An empty box has
    // none, and typed text could move them.
    if (box.written.empty() || !box.typed.empty() || BoxText(square) != box.written) {
        return std::nullopt;
    }
    int const middle = (rect.top + rect.bottom) / 2;
    // One matching pixel in the middle row is enough, since the exact shape of the digits depends
    // on the font.
    for (LONG x = rect.left + 4; x < rect.right - 4; ++x) {
        if (display_.pixel(surface, x, middle) == digits) {
            return std::nullopt;
        }
    }
    return Failure{"box_colour",
                   "square " + std::to_string(square) + " shows no digit in " + Hex(digits)};
}

// The menu is a popup surface of its own, owned by the board's.
std::optional<Failure> ProgramModel::CompareMenu() const {
    platform::SurfaceId const board = platform::user::surface_of(BoardWindow());
    bool shown = false;
    for (platform::SurfaceId const surface : display_.surfaces()) {
        test::HeadlessDriver::SurfaceState const* state = display_.surface(surface);
        // Kind, owner and visibility are all needed, so that neither another window's popup nor a
        // hidden one is taken for the board's menu.
        shown = shown || (state->params.kind == platform::SurfaceKind::popup &&
                          state->params.owner == board && state->visible);
    }
    if (shown != (board_menu_depth_ != 0)) {
        return Failure{"menu", std::string("the display ") + (shown ? "shows" : "shows no") +
                                   " menu of the board; the model has it " +
                                   (board_menu_depth_ != 0 ? "open" : "closed")};
    }
    return std::nullopt;
}

std::optional<Failure> ProgramModel::ComparePixels() {
    // The backing store shows the icon of a minimised board: the checks wait for a restore.
    if (IsIconic(BoardWindow())) {
        return std::nullopt;
    }
    for (int s = 0; s < kSquareCount; ++s) {
        Box& box = boxes_[std::size_t(s)];
        // Boxes in mixed colours keep their mark and are compared after the next whole painting. A
        // box that fails keeps it as well, since the mark is cleared only after a match.
        if (!box.paint_changed || box.paint == Paint::mixed) {
            continue;
        }
        if (std::optional<Failure> f = CompareBoxPixels(s)) {
            return f;
        }
        box.paint_changed = false;
    }
    return std::nullopt;
}

// Meant for a moment when the program is running and idle. The first difference found ends the
// comparison, with recorded faults first and the costlier pixel checks last.
std::optional<Failure> ProgramModel::Compare() {
    if (seen_) {
        return seen_;
    }
    if (!running_) {
        return Failure{"model_end", "the program still runs after it was ended"};
    }
    if (std::optional<Failure> f = CompareExpectation()) {
        return f;
    }
    CTourDlg* const dialog = BoardDialog();
    HWND const board = BoardWindow();
    // A window that has just opened has the focus on "START".
    if (std::exchange(just_opened_, false) && GetFocus() != GetDlgItem(board, IDC_START)) {
        return Failure{"focus", "the window opened with the focus on control " +
                                    std::to_string(GetDlgCtrlID(GetFocus())) + ", not on START"};
    }
    if (std::optional<Failure> f = CompareMenu()) {
        return f;
    }
    bool const about_shown = display_.find(kAboutTitle) != platform::kNoSurface;
    if (about_shown != about_open_) {
        return Failure{"about", std::string("the About box is ") +
                                    (about_shown ? "open" : "closed") + ", the model has it " +
                                    (about_open_ ? "open" : "closed")};
    }
    bool const ticked = IsDlgButtonChecked(board, IDC_LIVE_DISPLAY) == BST_CHECKED;
    // The tick on the screen and the flag that the engine's hooks read are separate states, and
    // both have to agree with the model.
    if (ticked != live_display_ || (g_bLiveDisplay != 0) != live_display_) {
        return Failure{"check_box", std::string("\"Affichage TR\" is ") +
                                        (ticked ? "ticked" : "unticked") + " (g_bLiveDisplay " +
                                        std::to_string(g_bLiveDisplay) + "), the model has it " +
                                        (live_display_ ? "ticked" : "unticked")};
    }
    if (dialog->m_nStartSquare != start_square_) {
        return Failure{"start_square", "the start square is " +
                                           std::to_string(dialog->m_nStartSquare) + ", the model " +
                                           std::to_string(start_square_)};
    }
    for (int s = 0; s < kSquareCount; ++s) {
        // The records keep the last tour even after RESET has emptied the boxes, so they are
        // compared with that tour and not with the boxes.
        int const expected =
            last_tour_ >= 0 ? TourFrom(last_tour_).move_of[std::size_t(s)] : kNoMoveNumber;
        if (g_squares[s].m_nMoveNumber != expected) {
            return Failure{"last_tour", "square " + std::to_string(s) + " holds move " +
                                            std::to_string(g_squares[s].m_nMoveNumber) +
                                            ", the model " + std::to_string(expected) +
                                            (last_tour_ >= 0 ? " of the tour from square " +
                                                                   std::to_string(last_tour_)
                                                             : " (no tour yet)")};
        }
    }
    for (int s = 0; s < kSquareCount; ++s) {
        if (std::optional<Failure> f = CompareBoxText(s)) {
            return f;
        }
    }
    return ComparePixels();
}

std::optional<Failure> ProgramModel::CompareExpectation() {
    if (!expected_) {
        return std::nullopt;
    }
    // Taken out as it is read, so each prediction is settled once and cannot be held against a
    // later input.
    Expectation const expected = *std::exchange(expected_, std::nullopt);
    ++inputs_checked_;
    if (expected.notifications != notified_) {
        return Failure{"input", "the board was given " + Describe(notified_) +
                                    ", a person expects " + Describe(expected.notifications)};
    }
    // An ended program has no menu or About box left to compare, so from here on the checks apply
    // only while the model is running. The notifications above are compared in either case.
    if (running_ && ((board_menu_depth_ != 0) != expected.menu_open_after ||
                     about_open_ != expected.about_open_after)) {
        return Failure{"menu",
                       std::string("the system menu is ") +
                           (board_menu_depth_ != 0 ? "open" : "closed") + " and the About box " +
                           (about_open_ ? "open" : "closed") + "; a person expects the menu " +
                           (expected.menu_open_after ? "open" : "closed") + " and the About box " +
                           (expected.about_open_after ? "open" : "closed")};
    }
    HWND const focus = GetFocus();
    if (running_ && expected.focus_after != 0 &&
        (focus == nullptr || GetDlgCtrlID(focus) != expected.focus_after)) {
        return Failure{"focus", "the focus is on control " +
                                    std::to_string(focus != nullptr ? GetDlgCtrlID(focus) : 0) +
                                    ", a person expects it on " +
                                    std::to_string(expected.focus_after)};
    }
    return std::nullopt;
}

// Such a close ends the program without a command that Command would see. Clearing the replay and
// the hold as well keeps returned() from reporting a replay cut short. Outside a hold it does
// nothing, because the close then arrives as an ordinary IDCANCEL.
void ProgramModel::ClosedByTheDesktop() {
    if (running_ && hold_depth_ != 0) {
        running_ = false;
        replaying_ = false;
        hold_depth_ = 0;
    }
}

// The counterpart of Compare for a finished program: the windows are gone, so what remains is the
// last prediction and whether the model ended too.
std::optional<Failure> ProgramModel::Ended() {
    if (seen_) {
        return seen_;
    }
    if (std::optional<Failure> f = CompareExpectation()) {
        return f;
    }
    if (running_) {
        return Failure{"model_end", "the program ended; the model has it running"};
    }
    return std::nullopt;
}

}  // namespace robustness
