// The edit control's text buffer on its own: insertion, deletion and caret moves over UTF-8.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/user/edit_buffer.h"

namespace {

using platform::user::EditBuffer;

// Plays short editing scripts on a UTF-8 text buffer and compares the text and the caret, which is
// a byte offset and not a count of letters. A row of the table gives a start text, the steps to
// apply and the expected end state. Helpers that need arguments return a closure, while the others
// are plain functions that a row can name directly. The separate tests below the table cover what
// a row cannot show, such as return values, previews and the bounds of a selection.
struct Case {
    char const* name;
    std::string start;
    std::vector<std::function<void(EditBuffer&)>> steps;
    std::string text;
    std::size_t caret;
};

// Keeps failure output to the row's name; the stored step functions have no readable printed form.
void PrintTo(Case const& c, std::ostream* out) {
    *out << c.name;
}

// The piece is captured by value because the step runs long after the table was built, when the
// argument no longer exists.
auto Insert(std::string const& piece) {
    return [piece](EditBuffer& b) { b.insert(piece); };
}
// The returned bool is dropped here so that the function fits a step; the last test checks it.
void Back(EditBuffer& b) {
    b.backspace();
}
void Forward(EditBuffer& b) {
    b.erase_forward();
}
// With a selection, the move starts from the caret and drops the selection. In "1234" with 0 to 2
// selected, the caret goes from 2 to 1, so a backspace then removes only the "1".
void Left(EditBuffer& b) {
    b.move_left();
}
void Right(EditBuffer& b) {
    b.move_right();
}
void Home(EditBuffer& b) {
    b.move_home();
}
void End(EditBuffer& b) {
    b.move_end();
}
// The anchor may lie after the caret, and both ends are moved back to the start of the code point
// they fall in. In "é€" the offsets 1 and 4 become 0 and 2, so a backspace removes the "é" and
// leaves "€" with the caret at 0.
auto Select(std::size_t anchor, std::size_t caret) {
    return [anchor, caret](EditBuffer& b) { b.select(anchor, caret); };
}

class EditBufferTest : public ::testing::TestWithParam<Case> {};

TEST_P(EditBufferTest, Edits) {
    Case const& c = GetParam();
    EditBuffer buffer;
    buffer.set(c.start);
    // Checked before the steps, as the rows count their moves from offset 0.
    EXPECT_EQ(buffer.caret(), 0u) << "set puts the caret at the start";
    for (auto const& step : c.steps) {
        step(buffer);
    }
    EXPECT_EQ(buffer.text(), c.text);
    EXPECT_EQ(buffer.caret(), c.caret);
}

// "é" is two bytes, "€" three.
Case const kCases[] = {
    {"insert_at_start", "12", {Insert("a")}, "a12", 1},
    {"insert_at_end", "12", {End, Insert("ab")}, "12ab", 4},
    {"insert_in_the_middle", "12", {Right, Insert("x")}, "1x2", 2},
    {"backspace_at_start_does_nothing", "12", {Back}, "12", 0},
    {"backspace_before_caret", "123", {End, Back}, "12", 2},
    {"delete_after_caret", "123", {Right, Forward}, "13", 1},
    {"delete_at_end_does_nothing", "12", {End, Forward}, "12", 2},
    {"left_at_start_stays", "12", {Left}, "12", 0},
    {"right_at_end_stays", "12", {End, Right}, "12", 2},
    {"home_after_moves", "123", {Right, Right, Home}, "123", 0},
    {"right_steps_over_a_two_byte_letter", "é1", {Right}, "é1", 2},
    {"left_steps_back_over_a_three_byte_sign", "€1", {End, Left, Left}, "€1", 0},
    {"backspace_removes_a_whole_letter", "aé", {End, Back}, "a", 1},
    {"delete_removes_a_whole_sign", "€b", {Forward}, "b", 0},
    {"insert_multibyte_then_move", "", {Insert("éa"), Left, Left}, "éa", 0},
    {"typing_after_a_selection_text", "1", {End, Insert("a"), Insert("b")}, "1ab", 3},
    {"typing_replaces_the_selection", "1234", {Select(1, 3), Insert("x")}, "1x4", 2},
    {"typing_replaces_a_backward_selection", "1234", {Select(3, 1), Insert("x")}, "1x4", 2},
    {"backspace_removes_the_selection", "1234", {Select(0, 2), Back}, "34", 0},
    {"delete_removes_the_selection_only", "1234", {Select(2, 4), Forward}, "12", 2},
    {"a_move_empties_the_selection", "1234", {Select(0, 2), Left, Back}, "234", 0},
    {"a_selection_lands_on_boundaries", "é€", {Select(1, 4), Back}, "€", 0},
};

// The row's name becomes the last part of the test's name, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EditBufferTest, ::testing::ValuesIn(kCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(EditBufferCaret, SetCaretLandsOnACodePointBoundary) {
    EditBuffer buffer;
    buffer.set("a€b");  // a at 0, € at 1..3, b at 4
    struct Expect {
        std::size_t offset;
        std::size_t caret;
    };
    // Offsets 2 and 3 lie inside the "€" and fall back to its first byte at 1. 99 is past the end
    // and is cut to the text's length, 5.
    for (Expect const e : {Expect{0, 0}, Expect{1, 1}, Expect{2, 1}, Expect{3, 1}, Expect{4, 4},
                           Expect{5, 5}, Expect{99, 5}}) {
        buffer.set_caret(e.offset);
        EXPECT_EQ(buffer.caret(), e.caret) << "offset " << e.offset;
    }
}

TEST(EditBufferCaret, WithInsertShowsTheResultAndChangesNothing) {
    EditBuffer buffer;
    buffer.set("13");
    buffer.move_right();
    // The text is built as if "2" had been typed at caret 1, which lets a caller look at a result
    // before accepting it; the buffer itself must stay as it was.
    EXPECT_EQ(buffer.with_insert("2"), "123");
    EXPECT_EQ(buffer.text(), "13");
    EXPECT_EQ(buffer.caret(), 1u);
}

TEST(EditBufferCaret, TheSelectionRunsFromTheAnchorToTheCaretUntilAMove) {
    EditBuffer buffer;
    buffer.set("abcd");
    EXPECT_FALSE(buffer.has_selection());
    buffer.select(3, 1);
    EXPECT_TRUE(buffer.has_selection());
    // Start and end come out in order even though the anchor, 3, is after the caret, 1. The caret
    // keeps its own value.
    EXPECT_EQ(buffer.selection_start(), 1u);
    EXPECT_EQ(buffer.selection_end(), 3u);
    EXPECT_EQ(buffer.caret(), 1u);
    // The preview replaces the selection as typing would: "bc" at offsets 1 and 2 gives way to
    // "x".
    EXPECT_EQ(buffer.with_insert("x"), "axd");
    buffer.set_caret(2);
    EXPECT_FALSE(buffer.has_selection());
    buffer.select(0, 4);
    buffer.set("z");
    EXPECT_FALSE(buffer.has_selection()) << "a new text has no selection";
}

TEST(EditBufferCaret, BackspaceAndDeleteSayWhetherTheyRemovedSomething) {
    EditBuffer buffer;
    buffer.set("x");
    // The caret is at 0, so there is nothing before it to remove, while the "x" after it can be
    // deleted once.
    EXPECT_FALSE(buffer.backspace());
    EXPECT_TRUE(buffer.erase_forward());
    EXPECT_FALSE(buffer.erase_forward());
    EXPECT_EQ(buffer.text(), "");
}

}  // namespace
