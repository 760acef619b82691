#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "tools/picture_geometry.h"

inline constexpr std::string_view kToolName = "sautelon-tour";

enum class TourMode {
    kBoard,  // the board of move numbers
    kOrder,  // the squares in tour order
    kTrace,  // every display hook call of the search
    kStats,  // the search counts of every start square
    kPng,    // the picture of the tour as a PNG file
    kSvg,    // the picture of the tour as an SVG file
    kHelp,
    kVersion,  // the program's name and version
};

struct TourCommand {
    TourCommand() = default;
    TourCommand(TourMode eModeIn, int nSquareIn, std::string sPictureFileIn = {},
                int nPictureSideIn = kDefaultPictureSide)
        : eMode(eModeIn),
          nSquare(nSquareIn),
          sPictureFile(std::move(sPictureFileIn)),
          nPictureSide(nPictureSideIn) {}

    TourMode eMode = TourMode::kBoard;
    int nSquare = 0;
    std::string sPictureFile;  // for kPng and kSvg; "-" is the standard output
    int nPictureSide = kDefaultPictureSide;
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
