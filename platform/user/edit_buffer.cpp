#include "platform/user/edit_buffer.h"

#include "platform/text/utf8.h"

namespace platform::user {

void EditBuffer::set(std::string_view text) {
    text_.assign(text);
    caret_ = 0;
}

std::string EditBuffer::with_insert(std::string_view piece) const {
    std::string result;
    result.reserve(text_.size() + piece.size());
    result.append(text_, 0, caret_).append(piece).append(text_, caret_);
    return result;
}

void EditBuffer::insert(std::string_view piece) {
    text_.insert(caret_, piece);
    caret_ += piece.size();
}

bool EditBuffer::backspace() {
    if (caret_ == 0) {
        return false;
    }
    std::size_t const start = utf8::previous_boundary(text_, caret_);
    text_.erase(start, caret_ - start);
    caret_ = start;
    return true;
}

bool EditBuffer::erase_forward() {
    if (caret_ == text_.size()) {
        return false;
    }
    text_.erase(caret_, utf8::next_boundary(text_, caret_) - caret_);
    return true;
}

void EditBuffer::move_left() {
    caret_ = utf8::previous_boundary(text_, caret_);
}

void EditBuffer::move_right() {
    caret_ = utf8::next_boundary(text_, caret_);
}

void EditBuffer::set_caret(std::size_t offset) {
    caret_ = utf8::floor_boundary(text_, offset);
}

}  // namespace platform::user
