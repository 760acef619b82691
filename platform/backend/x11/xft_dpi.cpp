/*
 * Scans the resource text line by line and lets the first line that starts with the key decide the
 * result.
 */
#include "platform/backend/x11/xft_dpi.h"

#include <charconv>
#include <cmath>

namespace platform::x11 {
namespace {

constexpr std::string_view kKey = "Xft.dpi:";

std::string_view trim_left(std::string_view text) {
    std::size_t const start = text.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

}  // namespace

int xft_dpi(std::string_view resources, int fallback) {
    while (!resources.empty()) {
        std::size_t const end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        // A last line without a newline empties the view, which ends the loop.
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        if (!line.starts_with(kKey)) {
            continue;
        }
        std::string_view const value = trim_left(line.substr(kKey.size()));
        double dpi = 0;
        auto const [ptr, error] = std::from_chars(value.data(), value.data() + value.size(), dpi);
        // Text after the number is ignored, and 96.4 gives 96.
        if (error == std::errc{} && dpi >= 24 && dpi <= 960) {
            return int(std::lround(dpi));
        }
        // A bad value ends the search; later lines are not tried.
        return fallback;
    }
    return fallback;
}

}  // namespace platform::x11
