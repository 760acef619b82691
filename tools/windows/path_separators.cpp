/*
 * On Windows both the backslash and the slash separate folders.
 */
#include "tools/path_separators.h"

const std::string_view kPathSeparators = "\\/";
