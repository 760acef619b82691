#pragma once

#include <ostream>

#include "tools/command_line.h"
#include "tools/tour_drawing.h"

// Runs a parsed command, writing its result to out (whose failures the caller finds when it
// flushes it); returns the exit code: 0, or 1 when a picture file could not be written, with one
// line on err that tells why.
int RunTourCommand(const TourCommand& command, std::ostream& out, std::ostream& err);

// Finds the tour from nStart (0..63) and returns the square of each of its moves 1..64.
TourPath TourFrom(int nStart);
