// The arrows in the board dialog: the dialog manager's through its one group, from the buttons
// and the check box into the board; the board's own from box to box, each move choosing the new
// box's square as a click does; the board's edges; and the About box's group of one.
#include <gtest/gtest.h>

#include "engine/board.h"
#include "resources/resource.h"
#include "tests/window/program_fixture.h"

namespace {

constexpr int kNone = -1;

struct BoardKeyCase {
    char const* name;
    int start;  // the control given the focus first (a box's focus chooses its square)
    std::vector<UINT> keys;
    int focus;   // the control that has the focus afterwards
    int square;  // the start square chosen then, whose box alone shows "1"; kNone: none
    int caret;   // where the caret stands in the focused box; kNone: not a box
};

void PrintTo(BoardKeyCase const& c, std::ostream* out) {
    *out << c.name;
}

class BoardKeysTest : public ProgramTest, public ::testing::WithParamInterface<BoardKeyCase> {};

TEST_P(BoardKeysTest, MoveTheFocusAndChooseTheSquare) {
    BoardKeyCase const& c = GetParam();
    Run({[&] {
             SetFocus(Control(c.start));
             for (UINT const key : c.keys) {
                 display.key(key);
             }
         },
         [&] {
             EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focus);
             EXPECT_EQ(Dialog().m_nStartSquare, c.square == kNone ? 0 : c.square);
             for (int s = 0; s < kSquareCount; ++s) {
                 EXPECT_EQ(BoxText(s), s == c.square ? "1" : "") << "square " << s;
             }
             if (c.caret != kNone) {
                 EXPECT_EQ(LOWORD(SendMessageA(GetFocus(), EM_GETSEL, 0, 0)), c.caret);
             }
         }});
}

constexpr int Box(int square) {
    return SquareBoxId(square);
}

BoardKeyCase const kBoardKeyCases[] = {
    // The dialog manager: one group of all 68 controls, in template order.
    {"down_from_affichage_tr_to_a5", IDC_LIVE_DISPLAY, {VK_DOWN}, Box(32), 32, 0},
    {"right_from_affichage_tr_to_a5", IDC_LIVE_DISPLAY, {VK_RIGHT}, Box(32), 32, 0},
    {"up_from_start_to_h4", IDC_START, {VK_UP}, Box(31), 31, 0},
    {"left_from_start_to_h4", IDC_START, {VK_LEFT}, Box(31), 31, 0},
    {"down_from_start_to_reset", IDC_START, {VK_DOWN}, IDC_RESET, kNone, kNone},
    {"down_from_progress_to_affichage_tr", IDC_PROGRESS, {VK_DOWN}, IDC_LIVE_DISPLAY, kNone, kNone},
    {"up_from_affichage_tr_to_progress", IDC_LIVE_DISPLAY, {VK_UP}, IDC_PROGRESS, kNone, kNone},
    // The board's own moves, from d3.
    {"up_to_the_box_above", Box(19), {VK_UP}, Box(27), 27, 0},
    {"down_to_the_box_below", Box(19), {VK_DOWN}, Box(11), 11, 0},
    {"up_twice_then_down", Box(19), {VK_UP, VK_UP, VK_DOWN}, Box(27), 27, 0},
    {"left_from_the_start_of_the_text", Box(19), {VK_LEFT}, Box(18), 18, 1},
    {"left_in_the_text_moves_the_caret", Box(19), {VK_LEFT, VK_LEFT}, Box(18), 18, 0},
    {"left_three_times", Box(19), {VK_LEFT, VK_LEFT, VK_LEFT}, Box(17), 17, 1},
    {"right_in_the_text_moves_the_caret", Box(19), {VK_RIGHT}, Box(19), 19, 1},
    {"right_from_the_end_of_the_text", Box(19), {VK_RIGHT, VK_RIGHT}, Box(20), 20, 0},
    {"right_then_left_comes_back", Box(19), {VK_RIGHT, VK_RIGHT, VK_LEFT}, Box(19), 19, 1},
    // The edges: the key does nothing.
    {"up_at_the_top_edge", Box(59), {VK_UP}, Box(59), 59, 0},
    {"down_at_the_bottom_edge", Box(3), {VK_DOWN}, Box(3), 3, 0},
    {"left_at_the_left_edge", Box(24), {VK_LEFT}, Box(24), 24, 0},
    {"right_at_the_right_edge", Box(31), {VK_RIGHT, VK_RIGHT, VK_RIGHT}, Box(31), 31, 1},
    {"a8_is_a_corner", Box(56), {VK_UP, VK_LEFT}, Box(56), 56, 0},
    {"h1_is_a_corner", Box(7), {VK_DOWN, VK_RIGHT, VK_RIGHT}, Box(7), 7, 1},
    // Tab leaves the board for the next tab stop, as before.
    {"tab_from_d3_to_start", Box(19), {VK_TAB}, IDC_START, 19, kNone},
    {"tab_from_a5_wraps_to_start", Box(32), {VK_TAB}, IDC_START, 32, kNone},
};

INSTANTIATE_TEST_SUITE_P(Board, BoardKeysTest, ::testing::ValuesIn(kBoardKeyCases),
                         [](auto const& info) { return std::string(info.param.name); });

using BoardMovesTest = ProgramTest;

TEST_F(BoardMovesTest, TheCaretMovesThroughTypedTextBeforeTheBoxIsLeft) {
    Run({[&] {
             SetFocus(Control(Box(19)));
             display.type("2");  // "21", the caret after the "2"
             display.key(VK_LEFT);
         },
         [&] {
             EXPECT_EQ(GetFocus(), Control(Box(19)));
             EXPECT_EQ(BoxText(19), "21");
             EXPECT_EQ(LOWORD(SendMessageA(GetFocus(), EM_GETSEL, 0, 0)), 0);
             display.key(VK_LEFT);
         },
         [&] {
             EXPECT_EQ(GetFocus(), Control(Box(18)));
             EXPECT_EQ(Dialog().m_nStartSquare, 18);
             EXPECT_EQ(BoxText(19), "") << "the board is emptied";
             EXPECT_EQ(BoxText(18), "1");
         }});
}

TEST_F(BoardMovesTest, StartSearchesFromTheSquareTheArrowsChose) {
    std::vector<int> const expected = TourMoveNumbers(31);
    Run({[&] {
             display.key(VK_UP);  // from START, which has the focus at open, to h4
             display.key(VK_TAB);
             display.key(VK_SPACE);  // START
         },
         [&] {
             for (int s = 0; s < kSquareCount; ++s) {
                 EXPECT_EQ(g_squares[s].m_nMoveNumber, expected[s]) << "square " << s;
                 EXPECT_EQ(BoxText(s), std::to_string(expected[s])) << "square " << s;
             }
         }});
}

TEST_F(BoardMovesTest, TheAboutBoxOkIsAloneInItsGroup) {
    HWND ok = nullptr;
    Run({[&] { ChooseAboutFromSystemMenu(); },
         [&] {
             ok = GetFocus();
             ASSERT_EQ(GetDlgCtrlID(ok), IDOK);
             for (UINT const key : {VK_UP, VK_LEFT, VK_DOWN, VK_RIGHT}) {
                 display.key(key);
             }
         },
         [&] {
             EXPECT_EQ(GetFocus(), ok) << "neither the texts before it nor the icon take it";
             ASSERT_EQ(display.surfaces().size(), 2u) << "the About box is still open";
             display.key(VK_ESCAPE);
         },
         [&] { EXPECT_EQ(display.surfaces().size(), 1u); }});
}

}  // namespace
