#pragma once

#include <string>
#include <string_view>

// sText between single quotes for a one-line message: control characters (a newline, an escape)
// are written as \n, \t or \xNN, so that a name cannot break the line or drive the terminal.
std::string Quoted(std::string_view sText);
