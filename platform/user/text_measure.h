// Widths of text in a window's font, measured with a context that draws nothing. Internal.
#pragma once

#include <string_view>

#include "platform/user/window.h"

namespace platform::user::detail {

class TextMeasure {
public:
    explicit TextMeasure(Window& wnd);
    TextMeasure(TextMeasure const&) = delete;
    TextMeasure& operator=(TextMeasure const&) = delete;
    ~TextMeasure();

    int width(std::string_view text) const;

private:
    HDC dc_;
};

}  // namespace platform::user::detail
