/*
 * Opens the display a program asks for, or tells why none could be opened. Each open function
 * gives open_with a factory call and the name of its environment variable. open_with turns a null
 * backend into unreachable and a std::runtime_error into unusable, and open_display reads that
 * result to decide whether X11 is still worth trying after Wayland.
 */
#include "platform/backend/open_display.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/backend/wayland/wayland_backend.h"
#include "platform/backend/x11/x11_backend.h"

namespace platform {
namespace {

// "NAME=value" or "NAME is not set", for the message that no display could be opened.
std::string setting(char const* name) {
    char const* const value = std::getenv(name);
    return value ? std::string(name) + "=" + value : std::string(name) + " is not set";
}

template <typename Open>
OpenedDisplay open_with(Open open, char const* variable) {
    OpenedDisplay opened;
    try {
        opened.backend = open();
    } catch (std::runtime_error const& error) {
        opened.problem = OpenedDisplay::Problem::unusable;
        opened.detail = error.what();
        return opened;
    }
    if (!opened.backend) {
        opened.problem = OpenedDisplay::Problem::unreachable;
        opened.detail = setting(variable);
    }
    return opened;
}

OpenedDisplay open_x11(std::string_view program_path, std::optional<double> scale) {
    return open_with(
        [&] { return X11Backend::open(window_class_for(program_path), nullptr, scale); },
        "DISPLAY");
}

// Without WAYLAND_DISPLAY, libwayland would try a default socket; a desktop that wants its
// programs on Wayland sets it.
OpenedDisplay open_wayland(std::string_view program_path, std::optional<double> scale) {
    char const* const name = std::getenv("WAYLAND_DISPLAY");
    // An empty value counts as unset here, yet setting still reports it as "WAYLAND_DISPLAY=", so
    // the message shows what the environment held.
    if (name == nullptr || *name == '\0') {
        return {nullptr, OpenedDisplay::Problem::unreachable, setting("WAYLAND_DISPLAY")};
    }
    return open_with(
        [&] { return WaylandBackend::open(window_class_for(program_path).app_id(), scale); },
        "WAYLAND_DISPLAY");
}

}  // namespace

std::optional<DisplayKind> display_kind_named(std::string_view name) {
    if (name.empty()) {
        return DisplayKind::any;
    }
    if (name == "wayland") {
        return DisplayKind::wayland;
    }
    if (name == "x11") {
        return DisplayKind::x11;
    }
    return std::nullopt;
}

OpenedDisplay open_display(DisplayKind kind, std::string_view program_path,
                           std::optional<double> scale) {
    if (kind == DisplayKind::x11) {
        return open_x11(program_path, scale);
    }
    OpenedDisplay wayland = open_wayland(program_path, scale);
    // Only an unreachable Wayland display leads on to X11. One that was reached but is unusable is
    // returned as it is, so its reason gets to the user.
    if (kind == DisplayKind::wayland || wayland.problem != OpenedDisplay::Problem::unreachable) {
        return wayland;
    }
    OpenedDisplay x11 = open_x11(program_path, scale);
    // Wayland is mentioned only when its variable exists, giving for example
    // "WAYLAND_DISPLAY=wayland-0, DISPLAY is not set"; otherwise the detail speaks of DISPLAY
    // alone.
    if (x11.problem == OpenedDisplay::Problem::unreachable && std::getenv("WAYLAND_DISPLAY")) {
        x11.detail = wayland.detail + ", " + x11.detail;
    }
    return x11;
}

}  // namespace platform
