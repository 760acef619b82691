/*
 * Checks the running program against rules that hold between events, and again once it has ended.
 * Each check returns the first broken rule as a Failure, or nothing. WhileRunning goes through
 * object counts, dialog, display and board records in turn; AfterEnd asks for exactly the counts
 * of the start. The baseline given to the constructor must therefore be taken before the program
 * creates anything. The board records and the text of a box can also be checked without an
 * Invariants object.
 */
#include "tests/robustness/invariants.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>

#include "engine/board.h"
#include "platform/testing/inspection.h"
#include "resources/resource.h"
#include "tests/robustness/program_state.h"
#include "window/live_display.h"

namespace robustness {

namespace {

constexpr char kAboutTitle[] = "A propos de Sautelon";
// Objects the program may hold while it runs, over what it started with: the ramp's brushes,
// the board font and the two dialogs' fonts, their system menus, the shared icon.
constexpr int kMaxBrushes = 64;
constexpr int kMaxFonts = 3;
constexpr int kMaxMenus = 2;
constexpr int kMaxIcons = 1;

// The texts a box can have before anyone types in it, built on the first call and kept. Entry 0
// stays the empty string and serves as the blank box; entries 1 to 64 hold the move numbers.
std::array<std::string, kSquareCount + 1> const& BoxBases() {
    static std::array<std::string, kSquareCount + 1> const bases = [] {
        std::array<std::string, kSquareCount + 1> all;
        for (int k = 1; k <= kSquareCount; ++k) {
            all[std::size_t(k)] = std::to_string(k);
        }
        return all;
    }();
    return bases;
}

// `base` is a subsequence of `text` and every other byte of `text` was typed. Matching each byte
// of the base as early as possible is enough: a typed byte equal to the base's next one can
// always swap places with the one matched later.
bool IsTypedOver(std::string_view text, std::string_view base, std::bitset<256> const& typed) {
    // Counts the bytes of the base found so far. For text "1x2", base "12" and typed "x": 1
    // matches, x is accepted as typed, 2 matches, and the count ends at 2, the length of the base.
    // Without x among the typed bytes the second step returns false.
    std::size_t matched = 0;
    for (char const c : text) {
        if (matched < base.size() && c == base[matched]) {
            ++matched;
        } else if (!typed.test(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return matched == base.size();
}

// One window for the dialog itself and one for each item in its template. An unknown template
// gives 0 and so allows no window.
int WindowsOf(int templateId) {
    platform::DialogTemplate const* dialog = platform::Resources::instance().dialog(templateId);
    return dialog != nullptr ? 1 + static_cast<int>(dialog->items.size()) : 0;
}

Failure Broken(std::string check, std::string detail) {
    return {std::move(check), std::move(detail)};
}

// Rows and columns are compared apart because the difference of the indices alone would accept
// moves that wrap round the edge. With eight squares to a row, 0 and 17 are two rows and one
// column apart and pass; 7 and 24 also differ by 17 but are three rows and seven columns apart.
bool KnightApart(int a, int b) {
    int const rows = std::abs(a / kBoardSize - b / kBoardSize);
    int const cols = std::abs(a % kBoardSize - b % kBoardSize);
    return (rows == 1 && cols == 2) || (rows == 2 && cols == 1);
}

bool IsFreshBoard() {
    for (int s = 0; s < kSquareCount; ++s) {
        if (g_squares[s].m_bFree != 1 || g_squares[s].m_nMoveNumber != kNoMoveNumber) {
            return false;
        }
    }
    return true;
}

// Describes the first fault found, or returns nothing for a complete tour. The first loop turns
// the records round, from the move of each square to the square of each move; the second walks the
// moves in order.
std::optional<std::string> TourFault() {
    // Indexed by move number, so entry 0 is unused. -1 marks a move not yet met, since 0 is a real
    // square.
    std::array<int, kSquareCount + 1> square_of_move{};
    square_of_move.fill(-1);
    for (int s = 0; s < kSquareCount; ++s) {
        int const k = g_squares[s].m_nMoveNumber;
        // The range test has to come before the number is used as an index; a free square's -77
        // would fall outside the array.
        if (g_squares[s].m_bFree != 0 || k < 1 || k > kSquareCount) {
            return "square " + std::to_string(s) + ": free " +
                   std::to_string(g_squares[s].m_bFree) + ", move " + std::to_string(k);
        }
        if (square_of_move[std::size_t(k)] >= 0) {
            return "move " + std::to_string(k) + " on squares " +
                   std::to_string(square_of_move[std::size_t(k)]) + " and " + std::to_string(s);
        }
        square_of_move[std::size_t(k)] = s;
    }
    // All 64 squares gave different numbers from 1 to 64, so no entry in that range is still -1
    // and every pair can be compared.
    for (int k = 1; k < kSquareCount; ++k) {
        if (!KnightApart(square_of_move[std::size_t(k)], square_of_move[std::size_t(k) + 1])) {
            return "moves " + std::to_string(k) + " and " + std::to_string(k + 1) +
                   " are not a knight's move apart";
        }
    }
    return std::nullopt;
}

}  // namespace

// Tries each possible base, as typing can make the origin unclear: "12" may be move 12, move 1
// with a typed 2, or a blank box with both typed. One fitting explanation is enough.
bool IsBoxText(std::string_view text, std::bitset<256> const& typed) {
    return std::ranges::any_of(
        BoxBases(), [&](std::string const& base) { return IsTypedOver(text, base, typed); });
}

std::optional<Failure> CheckBoardRecords() {
    // This comes first because a fresh board would count as a fault in TourFault, where every
    // square must be taken.
    if (IsFreshBoard()) {
        return std::nullopt;
    }
    if (std::optional<std::string> const fault = TourFault()) {
        return Broken("board", "neither freshly built nor a complete tour: " + *fault);
    }
    return std::nullopt;
}

std::string Describe(platform::user::LiveCounts const& c) {
    std::ostringstream out;
    out << "{windows " << c.windows << ", dcs " << c.dcs << ", brushes " << c.brushes << ", fonts "
        << c.fonts << ", icons " << c.icons << ", menus " << c.menus << "}";
    return out.str();
}

// Most counts have only an upper limit, since brushes, for one, are made as moves are shown.
// Device contexts must equal the baseline: none may stay held between two events.
std::optional<Failure> Invariants::CheckCounts() const {
    platform::user::LiveCounts const now = platform::user::live_counts();
    bool const about_open = display_.find(kAboutTitle) != platform::kNoSurface;
    // The windows of the About box are allowed only while its surface is found by title; left over
    // after it closes, they exceed the limit.
    int const max_windows = WindowsOf(IDD_TOUR_DIALOG) + (about_open ? WindowsOf(IDD_ABOUTBOX) : 0);
    bool const bounded =
        now.windows <= baseline_.windows + max_windows && now.dcs == baseline_.dcs &&
        now.brushes <= baseline_.brushes + kMaxBrushes &&
        now.fonts <= baseline_.fonts + kMaxFonts && now.menus <= baseline_.menus + kMaxMenus &&
        now.icons <= baseline_.icons + kMaxIcons;
    if (!bounded) {
        return Broken("counts", "live " + Describe(now) + " over the start " + Describe(baseline_) +
                                    (about_open ? " with" : " without") + " the About box");
    }
    return std::nullopt;
}

// The program sees its window as the display shows it: minimised or not, and active when the
// display has given it the focus.
std::optional<Failure> Invariants::CheckDisplay() const {
    HWND const board = BoardWindow();
    test::HeadlessDriver::SurfaceState const* shown =
        display_.surface(platform::user::surface_of(board));
    // Tested before the state is read through the pointer below.
    if (shown == nullptr) {
        return Broken("iconic", "the board window has no surface");
    }
    // IsIconic returns a BOOL, where any nonzero value means true, so it is reduced to a bool
    // before the comparison.
    if ((IsIconic(board) != FALSE) != shown->iconic) {
        return Broken("iconic", std::string("the display shows the board ") +
                                    (shown->iconic ? "minimised" : "restored") +
                                    ", IsIconic gives " + std::to_string(IsIconic(board)));
    }
    // The other way round is allowed: a click activates a window without the display's focus,
    // which the headless display, unlike a window manager, does not move on a click.
    platform::SurfaceId const active = platform::user::surface_of(GetActiveWindow());
    if (display_.active() != platform::kNoSurface && active != display_.active()) {
        return Broken("active", "the active window is on surface " + std::to_string(active) +
                                    ", the display's active surface is " +
                                    std::to_string(display_.active()));
    }
    return std::nullopt;
}

// Expects the caller to pass every byte typed so far; a byte missing from the set makes a box that
// shows it fail.
std::optional<Failure> Invariants::CheckDialog(std::bitset<256> const& typed) const {
    CTourDlg* const dialog = BoardDialog();
    if (dialog == nullptr) {
        return Broken("main_window", "no board dialog while the program runs");
    }
    UINT const checked = IsDlgButtonChecked(dialog->GetSafeHwnd(), IDC_LIVE_DISPLAY);
    // The setting is kept in three places: the check box, the global and the dialog member. All
    // three must agree, and the message prints each one to show which differs.
    if (g_bLiveDisplay != checked || dialog->m_bLiveDisplay != BOOL(checked)) {
        return Broken("live_display", "check box " + std::to_string(checked) + ", g_bLiveDisplay " +
                                          std::to_string(g_bLiveDisplay) + ", m_bLiveDisplay " +
                                          std::to_string(dialog->m_bLiveDisplay));
    }
    if (dialog->m_bReplaying != 0) {
        return Broken("replaying", "m_bReplaying is 1 outside a replay");
    }
    // Holds even when no box was clicked: the start square must be an index from 0 to 63.
    if (dialog->m_nStartSquare < 0 || dialog->m_nStartSquare >= kSquareCount) {
        return Broken("start_square", std::to_string(dialog->m_nStartSquare));
    }
    for (int s = 0; s < kSquareCount; ++s) {
        std::string const text = BoxText(s);
        if (!IsBoxText(text, typed)) {
            return Broken("box_text", "square " + std::to_string(s) + " shows \"" + text + "\"");
        }
    }
    return std::nullopt;
}

// Only the first failure is reported. CheckDialog precedes CheckDisplay so that a missing dialog
// is named as such, not as a board window without a surface.
std::optional<Failure> Invariants::WhileRunning(std::bitset<256> const& typed) const {
    if (std::optional<Failure> f = CheckCounts()) {
        return f;
    }
    if (std::optional<Failure> f = CheckDialog(typed)) {
        return f;
    }
    if (std::optional<Failure> f = CheckDisplay()) {
        return f;
    }
    return CheckBoardRecords();
}

// Goes from the plainest sign to the most general: a window still set or a surface left would
// often disturb the counts too, and says more about the cause.
std::optional<Failure> Invariants::AfterEnd() const {
    if (BoardDialog() != nullptr) {
        return Broken("main_window", "the main window is still set after the program ended");
    }
    if (!display_.surfaces().empty()) {
        return Broken("surfaces", std::to_string(display_.surfaces().size()) +
                                      " surfaces left after the program ended");
    }
    platform::user::LiveCounts const now = platform::user::live_counts();
    // Equality, not a limit: the allowances for brushes, fonts, menus and icons end with the
    // program.
    if (now != baseline_) {
        return Broken("end_counts", "live " + Describe(now) + " after the program ended, " +
                                        Describe(baseline_) + " before it started");
    }
    return std::nullopt;
}

}  // namespace robustness
