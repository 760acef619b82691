#pragma once

#include <ostream>

#include "tools/command_line.h"

// Runs a parsed command, writing its result to out; returns the exit code.
int RunTourCommand(const TourCommand& command, std::ostream& out);
