/*
 * Measures text through one context, made with the window's font selected and kept until the
 * destructor releases it.
 */
#include "platform/user/text_measure.h"

#include "platform/gdi/gdi.h"

namespace platform::user::detail {

TextMeasure::TextMeasure(Window& wnd)
    : dc_(platform::gdi::create_dc(top_level_of(wnd)->top->backing, {0, 0}, RECT{})) {
    SelectObject(dc_, wnd.font);
}

TextMeasure::~TextMeasure() {
    platform::gdi::destroy_dc(dc_);
}

int TextMeasure::width(std::string_view text) const {
    SIZE size{};
    GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

}  // namespace platform::user::detail
