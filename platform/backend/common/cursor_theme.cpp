#include "platform/backend/common/cursor_theme.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace platform {
namespace {

constexpr int kDefaultCursorSize = 24;
// Larger than any cursor theme's images; a larger value is no size (and would overflow the int
// once scaled).
constexpr int kMaxCursorSize = 1024;

}  // namespace

CursorTheme cursor_theme(char const* theme_variable, char const* theme_resource,
                         char const* size_variable, char const* size_resource, double desktop_scale,
                         double scale) {
    CursorTheme theme;
    for (char const* name : {theme_variable, theme_resource}) {
        if (name != nullptr && *name != '\0') {
            theme.name = name;
            break;
        }
    }
    theme.size = cursor_size(size_variable, size_resource, desktop_scale, scale);
    return theme;
}

int cursor_size(char const* size_variable, char const* size_resource, double desktop_scale,
                double scale) {
    double size = kDefaultCursorSize * desktop_scale;
    for (char const* text : {size_variable, size_resource}) {
        int value = 0;
        std::string_view const digits = text != nullptr ? text : "";
        auto const [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error == std::errc{} && end == digits.data() + digits.size() && value > 0 &&
            value <= kMaxCursorSize) {
            size = value;
            break;
        }
    }
    // A tiny size brought to a smaller scale still makes a pointer of one pixel.
    return std::max(1, static_cast<int>(std::lround(size * scale / desktop_scale)));
}

}  // namespace platform
