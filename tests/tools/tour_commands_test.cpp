/*
 * Runs each tour command in process and compares its printed text with known output. RunCommand
 * captures both streams and hands back standard output, which Lines splits where a test needs
 * single rows. The expected numbers support one another: the start at square 55 ends on square 27
 * in the order, the trace and the statistics alike.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/tour_commands.h"

namespace {

std::vector<std::string> Lines(const std::string& sText) {
    std::vector<std::string> lines;
    std::istringstream in(sText);
    for (std::string sLine; std::getline(in, sLine);) {
        lines.push_back(sLine);
    }
    return lines;
}

std::string RunCommand(TourMode eMode, int nSquare) {
    std::ostringstream out;
    std::ostringstream err;
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(RunTourCommand({eMode, nSquare}, out, err), 0);
    EXPECT_EQ(err.str(), "");
    return out.str();
}

TEST(TourCommands, BoardFromSquareZeroRowSevenFirst) {
    EXPECT_EQ(RunCommand(TourMode::kBoard, 0),
              "28 43 12 63 26 41 10 7\n"
              "13 52 27 42 11 8 25 40\n"
              "44 29 62 53 64 49 6 9\n"
              "57 14 51 48 61 54 39 24\n"
              "30 45 56 59 50 47 20 5\n"
              "15 58 33 46 55 60 23 38\n"
              "34 31 2 17 36 21 4 19\n"
              "1 16 35 32 3 18 37 22\n");
}

TEST(TourCommands, OrderFromSquare55) {
    EXPECT_EQ(RunCommand(TourMode::kOrder, 55),
              "55 61 46 63 53 47 62 52 58 48 33 16 1 11 5 15 30 13 7 22 39 54 60 50 56 41 24 9 3 "
              "18 8 2 12 6 23 38 21 4 14 31 37 20 10 0 17 32 49 59 42 57 40 25 19 29 35 45 51 36 "
              "26 43 28 34 44 27\n");
}

TEST(TourCommands, TraceFromSquare55) {
    const std::vector<std::string> lines = Lines(RunCommand(TourMode::kTrace, 55));
    // 70 moves entered and 7 taken back; the start square gets no line, so the first one shows
    // move 2.
    ASSERT_EQ(lines.size(), 77u);
    EXPECT_EQ(lines.front(), "show 61 2");
    const std::vector<std::string> middle(lines.begin() + 55, lines.begin() + 70);
    // This stretch holds all 7 retreats: the search falls back to move 57 on square 51, and the 7
    // lines after it show moves 58 to 64.
    EXPECT_EQ(middle, (std::vector<std::string>{
                          "show 51 57", "show 34 58", "show 28 59", "show 43 60", "show 26 61",
                          "show 36 62", "clear 36", "clear 26", "clear 43", "clear 28",
                          "show 44 59", "show 27 60", "clear 27", "clear 44", "clear 34"}));
    EXPECT_EQ(lines.back(), "show 27 64");
}

TEST(TourCommands, TraceStopsWithTheCommand) {
    RunCommand(TourMode::kTrace, 55);
    EXPECT_EQ(RunCommand(TourMode::kOrder, 55).find("show"), std::string::npos);
}

TEST(TourCommands, StatsOfEveryStartSquare) {
    const std::vector<std::string> lines = Lines(RunCommand(TourMode::kStats, 0));
    ASSERT_EQ(lines.size(), 65u);
    EXPECT_EQ(lines[0][0], '#');
    for (int s = 0; s < 64; ++s) {
        std::istringstream row(lines[s + 1]);
        long nStart = -1;
        long nEnters = -1;
        long nAbandons = -1;
        long nTests = -1;
        long nHooks = -1;
        long nLast = -1;
        row >> nStart >> nEnters >> nAbandons >> nTests >> nHooks >> nLast;
        ASSERT_FALSE(row.fail()) << lines[s + 1];
        EXPECT_EQ(nStart, s);
        EXPECT_EQ(nHooks, nEnters + nAbandons) << lines[s + 1];
        // Moves 2 to 64 remain at the end, so entries exceed retreats by 63: for square 55, 70 -
        // 7.
        EXPECT_EQ(nEnters - nAbandons, 63) << lines[s + 1];
        EXPECT_GE(nTests, nEnters) << lines[s + 1];
    }
    EXPECT_EQ(lines[1 + 55], "55 70 7 70 77 27");
    // The leading space makes the whole last field match, not just its final digits.
    EXPECT_EQ(lines[1 + 0].substr(lines[1].rfind(' ')), " 44");
    EXPECT_NE(lines[1 + 50].find(" 245029 "), std::string::npos) << lines[1 + 50];
}

TEST(TourCommands, HelpPrintsTheUsage) {
    EXPECT_EQ(RunCommand(TourMode::kHelp, 0), UsageText());
}

TEST(TourCommands, VersionPrintsTheNameAndTheVersionBlocksNumbers) {
    EXPECT_EQ(RunCommand(TourMode::kVersion, 0), "sautelon-tour 1.0.0.1\n");
}

}  // namespace
