#include "platform/backend/open_display.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/backend/x11/x11_backend.h"

namespace platform {
namespace {

OpenedDisplay open_x11(std::string_view program_path, std::optional<double> scale) {
    OpenedDisplay opened;
    try {
        opened.backend = X11Backend::open(x11::window_class_for(program_path), nullptr, scale);
    } catch (std::runtime_error const& error) {
        opened.problem = OpenedDisplay::Problem::unusable;
        opened.detail = error.what();
        return opened;
    }
    if (!opened.backend) {
        char const* const display = std::getenv("DISPLAY");
        opened.problem = OpenedDisplay::Problem::unreachable;
        opened.detail = display ? std::string("DISPLAY=") + display : "DISPLAY is not set";
    }
    return opened;
}

}  // namespace

std::optional<DisplayKind> display_kind_named(std::string_view name) {
    if (name.empty()) {
        return DisplayKind::any;
    }
    if (name == "x11") {
        return DisplayKind::x11;
    }
    return std::nullopt;
}

OpenedDisplay open_display(DisplayKind /*kind*/, std::string_view program_path,
                           std::optional<double> scale) {
    // X11 is the one display backend so far: `any` and `x11` both open it.
    return open_x11(program_path, scale);
}

}  // namespace platform
