// The model of the random sessions: its colour ramp and its reading of typed boxes, and the
// differences it reports when what the board shows was changed behind the program's back.
#include "tests/robustness/program_model.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/constants.h"
#include "platform/testing/message_observer.h"
#include "resources/resource.h"
#include "tests/robustness/engine_tours.h"
#include "tests/window/program_fixture.h"

namespace robustness {
namespace {

// The rows fit components that rise by 10 a move and fall by 20: green is 55 at move 1 and 255 at
// move 21, then 235 at 22 and 15 at 33. At 34 it is 0, since another full step would go below
// zero.
struct RampCase {
    int move;
    int red;
    int green;
    int blue;
};

// Found by argument-dependent lookup, so it must stay in the namespace of its type; without it a
// failing case is printed as raw bytes.
void PrintTo(RampCase const& c, std::ostream* out) {
    *out << "move " << c.move;
}

class RampColourTest : public ::testing::TestWithParam<RampCase> {};

TEST_P(RampColourTest, GivesTheMovesColour) {
    RampCase const& c = GetParam();
    // The casts keep only the low byte, so a row's components must stay within 0..255; 256 would
    // be compared as 0.
    EXPECT_EQ(RampColour(c.move), RGB(BYTE(c.red), BYTE(c.green), BYTE(c.blue)));
}

// The telling entries of the ramp: its ends and where a component starts or stops.
INSTANTIATE_TEST_SUITE_P(TellingEntries, RampColourTest,
                         ::testing::Values(RampCase{1, 0, 55, 0}, RampCase{21, 0, 255, 0},
                                           RampCase{22, 0, 235, 55}, RampCase{33, 0, 15, 165},
                                           RampCase{34, 0, 0, 175}, RampCase{42, 0, 0, 255},
                                           RampCase{43, 45, 0, 255}, RampCase{55, 165, 0, 15},
                                           RampCase{56, 175, 0, 0}, RampCase{64, 255, 0, 0}),
                         [](auto const& info) {
                             // Test names must be unique within the suite, so a move can appear in
                             // only one row.
                             return "move_" + std::to_string(info.param.move);
                         });

struct TypedCase {
    char const* name;
    char const* text;
    char const* written;
    char const* typed;
    bool fits;
};

void PrintTo(TypedCase const& c, std::ostream* out) {
    *out << c.name;
}

class TypedIntoTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedIntoTest, ReadsTheBox) {
    TypedCase const& c = GetParam();
    EXPECT_EQ(IsTypedInto(c.text, c.written, c.typed), c.fits);
}

// In "b1a7" the written 1 and 7 are met in order, leaving b and a, each typed once, so it fits.
// "x1x7" leaves two x against one typed, so it does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedIntoTest,
    ::testing::Values(TypedCase{"as_written", "17", "17", "", true},
                      TypedCase{"typed_anywhere_in_any_order", "b1a7", "17", "ab", true},
                      TypedCase{"some_typed_refused", "1x7", "17", "xyz", true},
                      TypedCase{"a_typed_byte_twice_when_typed_once", "x1x7", "17", "x", false},
                      TypedCase{"written_digits_out_of_order", "71", "17", "", false},
                      TypedCase{"written_digit_missing", "1", "17", "", false},
                      TypedCase{"a_byte_never_typed", "17q", "17", "x", false},
                      TypedCase{"empty_box_with_nothing_typed", "", "", "", true}),
    [](auto const& info) { return std::string(info.param.name); });

// A change made behind the program's back, and the difference the model must report.
struct Tamper {
    char const* name;
    // Stored and not run here: the controls it touches exist only once the dialog is open, long
    // after the cases are registered.
    std::function<void()> change;
    char const* check;
};

void PrintTo(Tamper const& t, std::ostream* out) {
    *out << t.name;
}

// The parameter comes through the interface class because ProgramTest already brings the fixture
// base.
class ProgramModelTest : public ProgramTest, public ::testing::WithParamInterface<Tamper> {};
using ProgramModelInHoldTest = ProgramTest;

TEST_P(ProgramModelTest, ReportsWhatTheProgramDidNotDo) {
    ComputeEngineTours();
    ProgramModel model(display);
    model.Restart();
    platform::testing::observe_messages(&model);
    display.observe_sleeps([&model](platform::Milliseconds pause) { model.Paused(pause); });
    std::optional<Failure> before;
    std::optional<Failure> after;
    std::optional<Failure> opened;
    Run({[&] {
             opened = model.Compare();
             // A genuine click first, so that the empty result of the next step shows the model
             // follows real input and the later difference comes from the change alone.
             ClickBox(19);
         },
         [&] {
             before = model.Compare();
             GetParam().change();
         },
         [&] {
             after = model.Compare();
             // Paused returns nothing, so a difference it notices, as with the stray Sleep, can be
             // picked up from Seen when the comparison itself reports none.
             if (!after) {
                 after = model.Seen();
             }
         }});
    // The observer is a pointer to a local, so it is withdrawn before the ASSERT below can leave
    // the function early.
    platform::testing::observe_messages(nullptr);
    // The streamed text is evaluated only when the expectation fails, which is when the optional
    // holds a value to dereference.
    EXPECT_FALSE(opened.has_value()) << opened->check << ": " << opened->detail;
    EXPECT_FALSE(before.has_value()) << before->check << ": " << before->detail;
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->check, GetParam().check) << after->detail;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ProgramModelTest,
    ::testing::Values(
        Tamper{"box_written", [] { SetWindowTextA(ProgramTest::Control(SquareBoxId(63)), "7"); },
               "box_text"},
        Tamper{"check_box_ticked_without_its_click",
               [] {
                   // BM_SETCHECK changes the tick without sending BN_CLICKED, so the board gets no
                   // command that would explain the new state.
                   SendMessageA(ProgramTest::Control(IDC_LIVE_DISPLAY), BM_SETCHECK, BST_CHECKED,
                                0);
               },
               "check_box"},
        Tamper{"start_square_moved", [] { ProgramTest::Dialog().m_nStartSquare = 5; },
               "start_square"},
        Tamper{"board_records_changed", [] { g_squares[0].m_nMoveNumber = 1; }, "last_tour"},
        Tamper{"pause_outside_a_replay", [] { Sleep(600); }, "pause"}),
    [](auto const& info) { return std::string(info.param.name); });

// A click dispatched while a replay holds the thread, as a layer that did not hold input would.
TEST_F(ProgramModelInHoldTest, ReportsInputHandledDuringAReplay) {
    ComputeEngineTours();
    ProgramModel model(display);
    model.Restart();
    platform::testing::observe_messages(&model);
    display.observe_sleeps([&model](platform::Milliseconds pause) { model.Paused(pause); });
    Run({[&] {
        // Armed before the click, so that the first pause of the replay runs it while the handler
        // of PROGRESS is still on the stack. SendMessage to a window of the same thread calls its
        // procedure directly, so the command does not wait in the queue.
        display.on_next_sleep([] {
            SendMessageA(ProgramTest::DialogWindow(), WM_COMMAND, MAKEWPARAM(IDC_RESET, BN_CLICKED),
                         0);
        });
        ClickControl(IDC_PROGRESS);
    }});
    platform::testing::observe_messages(nullptr);
    // No step calls Compare here; the difference arises inside the hold and is read from Seen once
    // the run is over.
    ASSERT_TRUE(model.Seen().has_value());
    EXPECT_EQ(model.Seen()->check, "held_input") << model.Seen()->detail;
}

}  // namespace
}  // namespace robustness
