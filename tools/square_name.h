#pragma once

#include <optional>
#include <string_view>

// A square given on the command line: its number 0..63, or its name a1..h8 (file a..h is the
// column 0..7, rank 1..8 the row 0..7). Nothing else is a square.
std::optional<int> ParseSquare(std::string_view sText);
