// What the program's own arguments ask for: the window (none given), its help, or its version.
#pragma once

#include <span>
#include <string>
#include <string_view>

enum class ProgramRequest { window, help, version, refused };

struct ProgramOptions {
    ProgramRequest request = ProgramRequest::window;
    std::string error;  // with refused: the one line that says why
};

ProgramOptions parse_program_options(std::string_view program, std::span<char* const> args);

// The text of --help; `companion` is where sautelon-tour is.
std::string program_help(std::string_view program, std::string_view companion);

// "sautelon 1.0.0.1"
std::string program_version(std::string_view program);
