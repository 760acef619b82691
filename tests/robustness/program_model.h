// A model of what a person sees of the program, kept apart from the program's code: the start
// square, what each box shows and in which colours, the check box, the last tour (the engine's
// own tour from its start square), the About box and the system menu, and the replay one move
// per pause. It follows what the window layer delivers to the board dialog (clicks, focus gains,
// typed characters, system-menu commands, repaints) and what the display is asked to do
// (pauses), predicts the effect of each, and compares its prediction with the display: box texts
// through the layer, colours from the pixels where it predicts a change, the last move of each
// pause while a replay runs. Input that reaches the program while a search or a replay holds the
// thread is a difference too: it must wait until the hold ends. The desktop's close request is not
// input: during a hold it ends the program at once (ClosedByTheDesktop).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board.h"
#include "platform/testing/message_observer.h"
#include "tests/robustness/input_event.h"
#include "tests/robustness/invariants.h"
#include "tests/support/headless_driver.h"

namespace robustness {

// The colour of move k (1..64) on the replayed board.
COLORREF RampColour(int k);
// `text` is `written` with characters typed into it, anywhere: every byte of `written`, in
// order, and besides them only bytes of `typed`, each at most as often as it was typed (the box
// may have refused some).
bool IsTypedInto(std::string_view text, std::string_view written, std::string_view typed);

// A command to the board (BN_CLICKED of a control, OK, Cancel) or a box's focus gain.
struct Notification {
    int id = 0;
    int code = 0;
    friend bool operator==(Notification const&, Notification const&) = default;
};

class ProgramModel : public platform::testing::MessageObserver {
public:
    explicit ProgramModel(test::HeadlessDriver const& display) : display_(display) {}

    // A new run of the program: the state of a window that has just opened.
    void Restart();
    // The program's run ended (its modal loop returned).
    std::optional<Failure> Ended();
    // The desktop asked to close the board around a hold: if a hold runs, the program has ended
    // at once, without the board hearing of it.
    void ClosedByTheDesktop();
    // Between two events: the model against what the display shows.
    std::optional<Failure> Compare();
    // A pause of the display.
    void Paused(platform::Milliseconds duration);
    // Before an event is given to the active board with nothing else open: what a person
    // expects the window system to tell the board, and where the focus goes. A left click clear
    // of the neighbours clicks a button or puts the focus into a box (its focus gain only when it
    // did not have it); Tab and Shift+Tab move among the four tab stops; the arrows move from box
    // to box inside the board and through the board's one group elsewhere; Enter clicks a focused
    // push button, else ends the dialog (OK); Escape, Alt+F4 and the close box end it (Cancel);
    // Space clicks a focused button or the check box; Alt+Space opens the system menu, whose
    // entries are "&Fermer", a separator and the About entry, and a choice in it closes the
    // board, opens the About box or nothing. The board's commands and focus gains until the next
    // comparison must be exactly those. Other events set no expectation.
    void Expect(Event const& event);
    // The first difference seen while the program ran (inside a hold), if any.
    std::optional<Failure> const& Seen() const { return seen_; }
    std::size_t pixel_checks() const { return pixel_checks_; }
    std::size_t inputs_checked() const { return inputs_checked_; }

    void sent(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void returned(HWND wnd, UINT message) override;

private:
    // mixed: only part of the box was painted last; its colours are not predicted until it paints
    // whole again.
    enum class Paint : std::uint8_t { base, ramp, mixed };
    struct Box {
        std::string written;  // what the program last wrote
        std::string typed;    // characters typed into it since (some may have been refused)
        bool erased = false;  // a character was erased since: the text is no longer predicted
        Paint paint = Paint::base;
        int ramp_move = 0;           // the move whose colour it shows when painted by a replay
        bool paint_changed = false;  // its colours are to be checked in the pixels
    };

    void Write(int square, std::string text);
    void Painted(HWND wnd, int square);
    void Select(int square);
    void Reset();
    void Start();
    void BeginReplay();
    void Command(HWND wnd, WPARAM wParam);
    void Record(std::string check, std::string detail);
    int SquareOfBox(HWND wnd) const;
    std::optional<Failure> CompareBoxText(int square) const;
    std::optional<Failure> CompareBoxPixels(int square);
    std::optional<Failure> ComparePixels();
    std::optional<Failure> CompareMenu() const;

    test::HeadlessDriver const& display_;
    bool running_ = false;
    bool just_opened_ = false;  // until the first comparison of a run
    int start_square_ = 0;
    bool live_display_ = false;
    int last_tour_ = -1;  // the start square of the tour on the board records; none before START
    bool about_open_ = false;
    std::array<Box, kSquareCount> boxes_{};
    int coloured_boxes_ = 0;  // not in the base colouring
    int depth_ = 0;           // of nested sent messages
    int hold_depth_ = 0;      // the depth of the handler of START or PROGRESS that holds the thread
    // The depth of the message whose default processing runs the board's system menu, until a
    // choice in it closes it; 0 while it is closed.
    int board_menu_depth_ = 0;
    bool replaying_ = false;
    int replay_pauses_ = 0;
    struct Expectation {
        std::vector<Notification> notifications;
        int focus_after = 0;  // the control that has the focus afterwards; 0: not predicted
        bool menu_open_after = false;
        bool about_open_after = false;
    };
    std::optional<Failure> CompareExpectation();

    std::optional<Expectation> expected_;
    std::vector<Notification> notified_;  // commands and focus gains since the last comparison
    std::optional<Failure> seen_;
    std::size_t pixel_checks_ = 0;
    std::size_t inputs_checked_ = 0;
};

}  // namespace robustness
