// What the program's own arguments ask for: the window (none given), its help, or its version;
// and what its environment asks of the display.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/backend/open_display.h"

enum class ProgramRequest { window, help, version, refused };

struct ProgramOptions {
    ProgramRequest request = ProgramRequest::window;
    std::string error;  // with refused: the one line that says why
};

ProgramOptions parse_program_options(std::string_view program, std::span<char* const> args);

// The display that SAUTELON_BACKEND names (any when unset or empty) and the scale that
// SAUTELON_SCALE gives (the desktop's when unset or empty).
struct DisplayOptions {
    platform::DisplayKind kind = platform::DisplayKind::any;
    std::optional<double> scale;
    std::string error;  // not empty: the one line that says which setting is refused, and why
};

// From the two variables' values, each null when unset.
DisplayOptions parse_display_options(std::string_view program, char const* backend,
                                     char const* scale);

// The text of --help; `companion` is where sautelon-tour is.
std::string program_help(std::string_view program, std::string_view companion);

// "sautelon 1.0.0.1"
std::string program_version(std::string_view program);
