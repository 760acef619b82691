/*
 * Edits a UTF-8 string through two byte offsets, the caret and the anchor, which are equal when
 * nothing is selected. Each edit first removes a selection if there is one, and every change
 * leaves both offsets on a boundary of the new text.
 */
#include "platform/user/edit_buffer.h"

#include "platform/text/utf8.h"

namespace platform::user {

void EditBuffer::set(std::string_view text) {
    text_.assign(text);
    anchor_ = caret_ = 0;
}

void EditBuffer::select(std::size_t anchor, std::size_t caret) {
    anchor_ = utf8::floor_boundary(text_, anchor);
    caret_ = utf8::floor_boundary(text_, caret);
}

std::string EditBuffer::with_insert(std::string_view piece) const {
    std::string result;
    result.reserve(text_.size() + piece.size());
    result.append(text_, 0, selection_start()).append(piece).append(text_, selection_end());
    return result;
}

bool EditBuffer::erase_selection() {
    if (!has_selection()) {
        return false;
    }
    // Saved first, because selection_start() is computed from offsets that still describe the old
    // text.
    std::size_t const start = selection_start();
    text_.erase(start, selection_end() - start);
    anchor_ = caret_ = start;
    return true;
}

void EditBuffer::insert(std::string_view piece) {
    // This leaves the caret where the selection began, so the piece lands in the gap.
    erase_selection();
    text_.insert(caret_, piece);
    caret_ += piece.size();
    anchor_ = caret_;
}

bool EditBuffer::backspace() {
    if (erase_selection()) {
        return true;
    }
    if (caret_ == 0) {
        return false;
    }
    std::size_t const start = utf8::previous_boundary(text_, caret_);
    text_.erase(start, caret_ - start);
    anchor_ = caret_ = start;
    return true;
}

bool EditBuffer::erase_forward() {
    if (erase_selection()) {
        return true;
    }
    if (caret_ == text_.size()) {
        return false;
    }
    // The caret stays put, and the anchor already equals it because no selection was left.
    text_.erase(caret_, utf8::next_boundary(text_, caret_) - caret_);
    return true;
}

void EditBuffer::move_left() {
    // A selection is dropped and the move counts from the caret, not from the selection's edge.
    anchor_ = caret_ = utf8::previous_boundary(text_, caret_);
}

void EditBuffer::move_right() {
    anchor_ = caret_ = utf8::next_boundary(text_, caret_);
}

void EditBuffer::set_caret(std::size_t offset) {
    anchor_ = caret_ = utf8::floor_boundary(text_, offset);
}

}  // namespace platform::user
