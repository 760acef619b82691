/*
 * Runs one command of the tool, most often by searching for a tour and writing it in the form
 * asked for. The search leaves its result in the global g_squares, so FindTour has to run before
 * TourOrder, WriteBoard or WriteOrder reads it, and a new search replaces the old tour. The
 * picture modes take a copy as a TourPath through TourFrom and draw from that.
 */
#include "tools/tour_commands.h"

#include <array>
#include <cassert>

#include "engine/board.h"
#include "engine/search_stats.h"
#include "engine/tour_search.h"
#include "resources/version.h"
#include "tools/output_file.h"
#include "tools/tool_hooks.h"
#include "tools/tour_picture.h"

namespace {

void FindTour(int nStart) {
    BeginTour(nStart);
    // Reset after BeginTour, so that the count covers the search alone.
    ResetHookCallCount();
    // The search is called outside the assert, so it still runs when NDEBUG removes the assert;
    // the cast below then avoids an unused variable warning.
    const bool bFound = RunTourSearch(nStart);
    assert(bFound);
    static_cast<void>(bFound);
}

// Square of each move number 1..64 of the tour on the board.
TourPath TourOrder() {
    TourPath aOrder{};
    for (int s = 0; s < kSquareCount; ++s) {
        // Turns "move of a square" into "square of a move": move 12 on square 5 puts 5 in
        // aOrder[11]. The tour must be complete, as a square with number 0 would give index -1.
        aOrder[g_squares[s].m_nMoveNumber - 1] = s;
    }
    return aOrder;
}

void WriteBoard(std::ostream& out) {
    // The top row goes out first, so a1 begins the last line, as on a board seen from White's
    // side.
    for (int nRow = kBoardSize - 1; nRow >= 0; --nRow) {
        for (int nCol = 0; nCol < kBoardSize; ++nCol) {
            out << (nCol ? " " : "") << g_squares[kBoardSize * nRow + nCol].m_nMoveNumber;
        }
        out << '\n';
    }
}

void WriteOrder(std::ostream& out) {
    const char* szSeparator = "";
    for (int s : TourOrder()) {
        out << szSeparator << s;
        szSeparator = " ";
    }
    out << '\n';
}

void WriteStats(std::ostream& out) {
    out << "# start enters abandoned dead_square_tests hook_calls last\n";
    for (int s = 0; s < kSquareCount; ++s) {
        FindTour(s);
        // back() is the square of move 64. The hook count belongs to this start alone, because
        // FindTour resets it.
        out << s << ' ' << g_searchStats.nEnters << ' ' << g_searchStats.nAbandons << ' '
            << g_searchStats.nDeadSquareTests << ' ' << HookCallCount() << ' ' << TourOrder().back()
            << '\n';
    }
}

PictureFile DrawPicture(const TourCommand& command) {
    const TourPath path = TourFrom(command.nSquare);
    if (command.eMode == TourMode::kSvg) {
        return {TourSvg(path, command.nPictureSide), {}};
    }
    return TourPng(path, command.nPictureSide);
}

int WritePicture(const TourCommand& command, std::ostream& out, std::ostream& err) {
    const PictureFile picture = DrawPicture(command);
    // After a drawing error WriteOutput is not called. An empty sProblem means success.
    const std::string sProblem = picture.sError.empty()
                                     ? WriteOutput(command.sPictureFile, picture.sBytes, out)
                                     : picture.sError;
    if (!sProblem.empty()) {
        err << kToolName << ": " << sProblem << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

TourPath TourFrom(int nStart) {
    FindTour(nStart);
    return TourOrder();
}

int RunTourCommand(const TourCommand& command, std::ostream& out, std::ostream& err) {
    switch (command.eMode) {
        case TourMode::kBoard:
            FindTour(command.nSquare);
            WriteBoard(out);
            break;
        case TourMode::kOrder:
            FindTour(command.nSquare);
            WriteOrder(out);
            break;
        case TourMode::kTrace:
            // Set before FindTour, so any hook calls made in BeginTour are traced too, though not
            // counted. Afterwards no pointer to out is kept.
            SetTraceStream(&out);
            FindTour(command.nSquare);
            SetTraceStream(nullptr);
            break;
        case TourMode::kStats:
            WriteStats(out);
            break;
        case TourMode::kPng:
        case TourMode::kSvg:
            return WritePicture(command, out, err);
        case TourMode::kHelp:
            out << UsageText();
            break;
        case TourMode::kVersion:
            out << kToolName << ' ' << resources::version_text() << '\n';
            break;
    }
    return 0;
}
