#pragma once

#include <span>
#include <string_view>

// The whole program after the platform has given it its arguments (those after the program's
// name, in UTF-8): parses them, runs the command with its output on the standard output, and
// returns the exit status (2 for refused arguments, 1 for a failed write).
int ToolMain(std::span<const std::string_view> args);
