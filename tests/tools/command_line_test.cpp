/*
 * Pins down which argument lists the tool accepts and what it says about the others. One table
 * pairs accepted lists with the complete command they must give, a second pairs refused lists with
 * a piece of the expected error, and a last test checks the help text. Both tables go through the
 * same parser call, whose result carries a command and an error string; an empty error means the
 * list was accepted. To change the accepted forms, change the rows together with the usage line
 * and the help words checked here.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tools/command_line.h"

namespace {

CommandLine Parse(const std::vector<std::string_view>& args) {
    return ParseCommandLine(args);
}

struct AcceptedCase {
    std::vector<std::string_view> args;
    // Compared as a whole, so the members a row leaves out are checked too: they must keep their
    // defaults.
    TourCommand command;
};

TEST(CommandLine, AcceptedForms) {
    // A square's number is its column plus eight times its row, both counted from 0: e4 is 4 + 8 *
    // 3 = 28, and h7 is 7 + 8 * 6 = 55. Numbers are decimal whatever zeros lead them, so "063" is
    // 63 and not octal 51. With no square given the result is 0, and a picture without a size gets
    // side 512. Options and the square may come in either order. Names such as ".t" and "./..t"
    // only look like folders and are accepted.
    const AcceptedCase aCases[] = {
        {{}, {TourMode::kBoard, 0}},
        {{"19"}, {TourMode::kBoard, 19}},
        {{"0"}, {TourMode::kBoard, 0}},
        {{"63"}, {TourMode::kBoard, 63}},
        {{"07"}, {TourMode::kBoard, 7}},
        {{"063"}, {TourMode::kBoard, 63}},
        {{"00000000000000000005"}, {TourMode::kBoard, 5}},
        {{"--order", "063"}, {TourMode::kOrder, 63}},
        {{"a1"}, {TourMode::kBoard, 0}},
        {{"h1"}, {TourMode::kBoard, 7}},
        {{"a8"}, {TourMode::kBoard, 56}},
        {{"h8"}, {TourMode::kBoard, 63}},
        {{"e4"}, {TourMode::kBoard, 28}},
        {{"--order", "55"}, {TourMode::kOrder, 55}},
        {{"--order", "h7"}, {TourMode::kOrder, 55}},
        {{"--trace", "c2"}, {TourMode::kTrace, 10}},
        {{"--stats"}, {TourMode::kStats, 0}},
        {{"--help"}, {TourMode::kHelp, 0}},
        {{"--version"}, {TourMode::kVersion, 0}},
        {{"--png", "t.png"}, {TourMode::kPng, 0, "t.png", 512}},
        {{"--png", "t.png", "19"}, {TourMode::kPng, 19, "t.png", 512}},
        {{"d3", "--svg", "-"}, {TourMode::kSvg, 19, "-", 512}},
        {{"--svg", "out/t.svg", "--size", "256", "h8"}, {TourMode::kSvg, 63, "out/t.svg", 256}},
        {{"--size", "4096", "--png", "-"}, {TourMode::kPng, 0, "-", 4096}},
        {{"--png", "t.png", "--size", "0777"}, {TourMode::kPng, 0, "t.png", 777}},
        {{"--png", ".t"}, {TourMode::kPng, 0, ".t", 512}},
        {{"--png", "./..t"}, {TourMode::kPng, 0, "./..t", 512}},
    };
    for (const AcceptedCase& c : aCases) {
        const CommandLine result = Parse(c.args);
        // The arguments are printed with a failure, since the rows have no names of their own.
        EXPECT_EQ(result.sError, "") << testing::PrintToString(c.args);
        EXPECT_EQ(result.command, c.command) << testing::PrintToString(c.args);
    }
}

struct RefusedCase {
    std::vector<std::string_view> args;
    // Only a part of the error, searched for anywhere in it, so a row may give just the words that
    // matter to it.
    std::string_view sProblem;
};

TEST(CommandLine, RefusedFormsGiveOneLineWithTheProblemAndTheAcceptedForms) {
    // The rows sit close to the edges of what is accepted: 64 is one past the last square, 255 and
    // 4097 are one outside the picture sizes, and the 20-digit number does not fit in 64 bits.
    // "-1" and "-" count as bad squares, while "-h" is an unknown option. A stray argument is
    // reported as unexpected even when it comes before the option, as in "5 --stats". An option is
    // not taken as the FILE of another, so "--png --size 300" is refused. Control characters are
    // shown escaped, which keeps the message on one line.
    const RefusedCase aCases[] = {
        {{"--foo"}, "unknown option '--foo'"},
        {{"-h"}, "unknown option '-h'"},
        {{"--order=5"}, "unknown option '--order=5'"},
        {{"i9"}, "bad square 'i9'"},
        {{"-1"}, "bad square '-1'"},
        {{"64"}, "bad square '64'"},
        {{"100"}, "bad square '100'"},
        {{"1e3"}, "bad square '1e3'"},
        {{""}, "bad square ''"},
        {{"-"}, "bad square '-'"},
        {{"A1"}, "bad square 'A1'"},
        {{"a0"}, "bad square 'a0'"},
        {{"a9"}, "bad square 'a9'"},
        {{" 1"}, "bad square ' 1'"},
        {{"--order"}, "option '--order' needs a SQUARE"},
        {{"--trace"}, "option '--trace' needs a SQUARE"},
        {{"--order", "x"}, "bad square 'x'"},
        {{"--order", "5", "6"}, "unexpected argument '6'"},
        {{"3", "4"}, "unexpected argument '4'"},
        {{"--stats", "3"}, "unexpected argument '3'"},
        {{"5", "--stats"}, "unexpected argument '5'"},
        {{"--help", "2"}, "unexpected argument '2'"},
        {{"--version", "--stats"}, "'--stats' cannot be combined with '--version'"},
        {{"--help", "extra"}, "unexpected argument 'extra'"},
        {{"extra", "--stats"}, "unexpected argument 'extra'"},
        {{"0064"}, "bad square '0064'"},
        {{"99999999999999999999"}, "bad square '99999999999999999999'"},
        {{"a\nb"}, "bad square 'a\\nb'"},
        {{"\x1b[2J"}, "bad square '\\x1b[2J'"},
        {{"--png", "./"}, "option '--png' needs a FILE, and './' names a folder"},
        {{"--png", "dir/"}, "option '--png' needs a FILE, and 'dir/' names a folder"},
        {{"--svg", "/"}, "'/' names a folder"},
        {{"--png", "."}, "'.' names a folder"},
        {{"--png", "a/.."}, "'a/..' names a folder"},
        {{"--png", "a\tb/"}, "'a\\tb/' names a folder"},
        {{"--png", "a.png", "--png", "b.png"}, "'--png' given twice"},
        {{"--stats", "--order", "3"}, "'--order' cannot be combined with '--stats'"},
        {{"--trace", "1", "--trace", "2"}, "'--trace' given twice"},
        {{"--png"}, "option '--png' needs a FILE"},
        {{"--svg"}, "option '--svg' needs a FILE"},
        {{"--png", ""}, "option '--png' needs a FILE, not ''"},
        {{"--png", "--size", "300"}, "option '--png' needs a FILE, not '--size'"},
        {{"--png", "t.png", "--size"}, "option '--size' needs a PIXELS"},
        {{"--png", "t.png", "--size", "255"}, "bad size '255', PIXELS is 256..4096"},
        {{"--png", "t.png", "--size", "4097"}, "bad size '4097'"},
        {{"--png", "t.png", "--size", "-512"}, "bad size '-512'"},
        {{"--png", "t.png", "--size", "512px"}, "bad size '512px'"},
        {{"--png", "t.png", "--size", " 512"}, "bad size ' 512'"},
        {{"--png", "t.png", "--size", ""}, "bad size ''"},
        {{"--png", "t.png", "--size", "99999999999"}, "bad size '99999999999'"},
        {{"--png", "t.png", "--size", "300", "--size", "400"}, "'--size' given twice"},
        {{"--size", "300"}, "'--size' goes only with '--png' or '--svg'"},
        {{"--order", "3", "--size", "300"}, "'--size' goes only with '--png' or '--svg'"},
        {{"--png", "a.png", "--svg", "b.svg"}, "'--svg' cannot be combined with '--png'"},
        {{"--stats", "--png", "a.png"}, "'--png' cannot be combined with '--stats'"},
        {{"--png", "a.png", "i9"}, "bad square 'i9'"},
        {{"--svg", "a.svg", "1", "2"}, "unexpected argument '2'"},
    };
    // Has to match the tool's usage text character by character, because it is searched for as one
    // piece in each error.
    const std::string_view sUsage =
        "usage: sautelon-tour [SQUARE] | --order SQUARE | --trace SQUARE | --stats | "
        "--png FILE [--size PIXELS] [SQUARE] | --svg FILE [--size PIXELS] [SQUARE] | --help | "
        "--version";
    for (const RefusedCase& c : aCases) {
        const std::string sError = Parse(c.args).sError;
        const std::string sArgs = testing::PrintToString(c.args);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(sError.rfind("sautelon-tour: ", 0), 0u) << sArgs << ": " << sError;
        EXPECT_NE(sError.find(c.sProblem), std::string::npos) << sArgs << ": " << sError;
        EXPECT_NE(sError.find(sUsage), std::string::npos) << sArgs << ": " << sError;
        EXPECT_NE(sError.find("0..63 or a name a1..h8"), std::string::npos) << sArgs;
        // The row with a newline inside its argument is the one that puts this to the test: the
        // message must show a backslash and an n instead.
        EXPECT_EQ(sError.find('\n'), std::string::npos) << sArgs;
    }
}

TEST(CommandLine, HelpNamesEveryForm) {
    const std::string sHelp = UsageText();
    for (std::string_view sForm :
         {"[SQUARE]", "--order SQUARE", "--trace SQUARE", "--stats", "--png FILE", "--svg FILE",
          "--size PIXELS", "--help", "--version", "a1..h8"}) {
        EXPECT_NE(sHelp.find(sForm), std::string::npos) << sForm;
    }
    // Built from the parser's own constants, so the help must follow when a limit changes. With
    // the limits and default used in the tables above, this reads "256..4096 (default 512)".
    const std::string sSides = std::to_string(kMinPictureSide) + ".." +
                               std::to_string(kMaxPictureSide) + " (default " +
                               std::to_string(kDefaultPictureSide) + ")";
    EXPECT_NE(sHelp.find(sSides), std::string::npos) << sSides;
    EXPECT_EQ(sHelp.back(), '\n');
}

}  // namespace
