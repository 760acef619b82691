#pragma once

#include <span>
#include <string>
#include <string_view>

enum class TourMode {
    kBoard,  // the board of move numbers
    kOrder,  // the squares in tour order
    kTrace,  // every display hook call of the search
    kStats,  // the search counts of every start square
    kHelp,
};

struct TourCommand {
    TourMode eMode = TourMode::kBoard;
    int nSquare = 0;
    bool operator==(const TourCommand&) const = default;
};

// The command, or, when sError is not empty, the one line that tells why the arguments were
// refused and what is accepted.
struct CommandLine {
    TourCommand command;
    std::string sError;
};

// Parses the arguments that follow the program name.
CommandLine ParseCommandLine(std::span<const std::string_view> args);

// The text that --help prints.
std::string UsageText();
