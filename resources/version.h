// The program's version: major, minor, release, build. The version block, both programs'
// --version and the Debian package take it from here (CMake reads this line too).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace resources {

inline constexpr std::array<std::uint16_t, 4> kVersion = {1, 0, 0, 1};

// "1.0.0.1"
inline std::string version_text() {
    std::string text;
    for (auto part : kVersion) {
        text += (text.empty() ? "" : ".") + std::to_string(part);
    }
    return text;
}

}  // namespace resources
