#include "platform/user/edit_buffer.h"

namespace platform::user {

namespace {

bool is_continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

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
    std::size_t const start = previous_boundary(caret_);
    text_.erase(start, caret_ - start);
    caret_ = start;
    return true;
}

bool EditBuffer::erase_forward() {
    if (caret_ == text_.size()) {
        return false;
    }
    text_.erase(caret_, next_boundary(caret_) - caret_);
    return true;
}

void EditBuffer::move_left() {
    caret_ = previous_boundary(caret_);
}

void EditBuffer::move_right() {
    caret_ = next_boundary(caret_);
}

void EditBuffer::set_caret(std::size_t offset) {
    caret_ = offset >= text_.size() ? text_.size() : offset;
    while (caret_ > 0 && is_continuation(text_[caret_])) {
        --caret_;
    }
}

std::size_t EditBuffer::previous_boundary(std::size_t offset) const {
    if (offset == 0) {
        return 0;
    }
    --offset;
    while (offset > 0 && is_continuation(text_[offset])) {
        --offset;
    }
    return offset;
}

std::size_t EditBuffer::next_boundary(std::size_t offset) const {
    if (offset >= text_.size()) {
        return text_.size();
    }
    ++offset;
    while (offset < text_.size() && is_continuation(text_[offset])) {
        ++offset;
    }
    return offset;
}

}  // namespace platform::user
