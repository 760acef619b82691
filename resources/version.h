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
    std::string text = std::to_string(kVersion[0]);
    for (std::size_t i = 1; i < kVersion.size(); ++i) {
        text += '.';
        text += std::to_string(kVersion[i]);
    }
    return text;
}

}  // namespace resources
