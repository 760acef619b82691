// The choice of a display backend at start: the program names the one it wants, or lets the
// first reachable display be taken, and learns why none could be opened.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend/backend.h"

namespace platform {

// The display backends a program may ask for; `any` takes the first one that can be reached:
// Wayland when WAYLAND_DISPLAY is set and a compositor answers on it, else X11 through DISPLAY.
enum class DisplayKind : std::uint8_t { any, wayland, x11 };

// The kind that `name` stands for ("wayland", "x11"; the empty name is `any`); nothing for an
// unknown name.
std::optional<DisplayKind> display_kind_named(std::string_view name);

struct OpenedDisplay {
    enum class Problem : std::uint8_t {
        none,
        unreachable,  // no display of the kind asked for could be reached
        unusable,     // one was reached but cannot show the layer's pixels
    };
    std::unique_ptr<Backend> backend;  // null unless problem is none
    Problem problem = Problem::none;
    // unreachable: the displays tried ("WAYLAND_DISPLAY=wayland-0, DISPLAY is not set");
    // unusable: what is wrong with the one reached.
    std::string detail;
};

// Opens a display backend of `kind` for a program started as `program_path` (its argv[0], which
// names the windows' class for the desktop). Its surfaces take `scale` (1 to 4) when given, else
// the scale the desktop asks for.
OpenedDisplay open_display(DisplayKind kind, std::string_view program_path,
                           std::optional<double> scale = std::nullopt);

}  // namespace platform
