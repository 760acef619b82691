// The text of an edit control, its caret and its selection, apart from any key decoding: UTF-8 text
// edited at the boundaries that the layer's codec decodes (a code point, or one ill-formed subpart
// that shows as one U+FFFD).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::user {

class EditBuffer {
public:
    // Replaces the text; the caret goes to its start.
    void set(std::string_view text);
    std::string const& text() const { return text_; }
    // Byte offset of the caret, always on a code point boundary.
    std::size_t caret() const { return caret_; }
    // The selection runs from the anchor to the caret; it is empty (the anchor at the caret)
    // unless select() made it, and every move or edit empties it.
    std::size_t selection_start() const { return std::min(anchor_, caret_); }
    std::size_t selection_end() const { return std::max(anchor_, caret_); }
    bool has_selection() const { return anchor_ != caret_; }
    // Selects [anchor, caret) (or backwards), each put on the boundary at or before it.
    void select(std::size_t anchor, std::size_t caret);

    // The text that insert(piece) would give, without changing anything.
    std::string with_insert(std::string_view piece) const;
    // Inserts UTF-8 text in place of the selection and puts the caret after it.
    void insert(std::string_view piece);
    // Removes the selection, else the code point before (backspace) or after (erase_forward)
    // the caret; false when there is none.
    bool backspace();
    bool erase_forward();

    void move_left();
    void move_right();
    void move_home() { anchor_ = caret_ = 0; }
    void move_end() { anchor_ = caret_ = text_.size(); }
    // Puts the caret at the code point boundary at or before `offset` (clamped to the text).
    void set_caret(std::size_t offset);

private:
    std::string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;

    bool erase_selection();
};

}  // namespace platform::user
