#pragma once

#include <string_view>

// The characters that separate a folder's name from what it holds in a path: '/' on Linux,
// '\' and '/' on Windows.
extern const std::string_view kPathSeparators;
