// Runs the built sautelon-tour as a user would and checks its exit code and both outputs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/tools/temp_folder.h"
#include "tests/tools/tool_run.h"

namespace {

// Counts newline characters, so a last line that lacks one is not counted: "a\nb" gives 1. The
// checks below therefore count finished lines.
long LineCount(const std::string& sText) {
    return std::count(sText.begin(), sText.end(), '\n');
}

struct GoodCase {
    std::vector<std::string> args;
    long nLines;
};

TEST(ToolBinary, AcceptedCommandsPrintTheirLines) {
    // An empty list starts the tool with nothing but its own name, and must print as many lines as
    // "e4" does.
    const GoodCase aCases[] = {
        {{}, 8}, {{"e4"}, 8}, {{"--order", "0"}, 1}, {{"--trace", "55"}, 77}, {{"--stats"}, 65},
    };
    for (const GoodCase& c : aCases) {
        const ToolRun run = RunTool(c.args);
        // All cases share the same assertions, so the printed arguments are what tells which case
        // failed.
        const std::string sArgs = testing::PrintToString(c.args);
        EXPECT_EQ(run.nExitCode, 0) << sArgs;
        EXPECT_EQ(LineCount(run.sOut), c.nLines) << sArgs;
        EXPECT_EQ(run.sErr, "") << sArgs;
    }
}

TEST(ToolBinary, HelpGoesToStandardOutput) {
    const ToolRun run = RunTool({"--help"});
    EXPECT_EQ(run.nExitCode, 0);
    // With a start position of 0, rfind can match only at the very beginning. A result of 0 means
    // that the output starts with this text; otherwise it is npos.
    EXPECT_EQ(run.sOut.rfind("usage: sautelon-tour", 0), 0u) << run.sOut;
    EXPECT_EQ(run.sErr, "");
}

TEST(ToolBinary, BadInputGivesOneErrorLineAndExitCode2) {
    // Some words here are accepted elsewhere: "--stats" and "--help" succeed alone in the tests
    // above, and must be refused once another argument follows them.
    const std::vector<std::vector<std::string>> aCases = {
        {"i9"},     {"-1"},      {"64"},     {"1e3"},          {""},
        {"--nope"}, {"--order"}, {"1", "2"}, {"--stats", "x"}, {"--help", "extra"},
    };
    for (const std::vector<std::string>& args : aCases) {
        const ToolRun run = RunTool(args);
        const std::string sArgs = testing::PrintToString(args);
        EXPECT_EQ(run.nExitCode, 2) << sArgs;
        EXPECT_EQ(run.sOut, "") << sArgs;
        EXPECT_EQ(LineCount(run.sErr), 1) << sArgs << ": " << run.sErr;
        EXPECT_EQ(run.sErr.rfind("sautelon-tour: ", 0), 0u) << sArgs << ": " << run.sErr;
    }
}

// The arguments with a leading "@" replaced by the folder.
std::vector<std::string> InFolder(std::vector<std::string> args,
                                  const std::filesystem::path& folder) {
    for (std::string& sArg : args) {
        if (sArg.starts_with('@')) {
            // Plain joining of strings keeps the argument's own slashes: for the folder /tmp/x,
            // "@/tour.png" becomes "/tmp/x/tour.png" and "@/" becomes "/tmp/x/". The path operator
            // / would take "/tour.png" as absolute and drop the folder.
            sArg = folder.string() + sArg.substr(1);
        }
    }
    return args;
}

TEST(ToolBinary, PicturesGoToStandardOutput) {
    // The first expected start is the eight-byte PNG signature. It holds a \r\n pair, so the
    // comparison needs the output captured byte for byte, as ReadFile does.
    const std::vector<std::pair<std::vector<std::string>, std::string>> aCases = {
        {{"--png", "-", "19"}, "\x89PNG\r\n\x1a\n"},
        {{"--svg", "-", "--size", "300"}, "<?xml "},
    };
    for (const auto& [args, sStart] : aCases) {
        const ToolRun run = RunTool(args);
        const std::string sArgs = testing::PrintToString(args);
        EXPECT_EQ(run.nExitCode, 0) << sArgs;
        EXPECT_EQ(run.sOut.rfind(sStart, 0), 0u) << sArgs;
        EXPECT_EQ(run.sErr, "") << sArgs;
    }
}

struct RefusedPictureCase {
    std::string_view sWhat;
    std::vector<std::string> args;  // a leading "@" stands for the case's own folder
    std::set<std::string> made;     // made in the folder before the run; "name/" is a folder
    int nExitCode;
};

TEST(ToolBinary, RefusedPictureGivesOneErrorLineAndLeavesNoFile) {
    // The sizes 255 and 4097 must be refused, while the test above accepts 300. Cases without "@"
    // still get a folder, which must stay empty.
    const RefusedPictureCase aCases[] = {
        {"name ending in a slash", {"--png", "@/"}, {}, 2},
        {"folder's name ending in a slash", {"--png", "@/folder/"}, {"folder/"}, 2},
        {"dot", {"--svg", "@/."}, {}, 2},
        {"size too small", {"--png", "@/tour.png", "--size", "255"}, {}, 2},
        {"size too large", {"--svg", "@/tour.svg", "--size", "4097"}, {}, 2},
        {"bad size", {"--svg", "@/tour.svg", "--size", "big"}, {}, 2},
        {"bad square", {"--png", "@/tour.png", "i9"}, {}, 2},
        {"missing FILE", {"--png"}, {}, 2},
        {"option for FILE", {"--svg", "--size", "300", "@/tour.svg"}, {}, 2},
        {"size without a picture", {"19", "--size", "300"}, {}, 2},
    };
    for (const RefusedPictureCase& c : aCases) {
        // Made anew for each case and removed at the end of the iteration, so a file left by one
        // case cannot show up in the next.
        const CTempFolder folder;
        std::set<std::string> expectedEntries;
        for (const std::string& sMade : c.made) {
            if (sMade.ends_with('/')) {
                std::filesystem::create_directory(folder.Path() / sMade);
            } else {
                std::ofstream(folder.Path() / sMade) << "kept";
            }
            // Entries() gives folder names without a closing slash, so "folder/" is expected as
            // "folder".
            expectedEntries.insert(sMade.ends_with('/') ? sMade.substr(0, sMade.size() - 1)
                                                        : sMade);
        }
        const ToolRun run = RunTool(InFolder(c.args, folder.Path()));
        EXPECT_EQ(run.nExitCode, c.nExitCode) << c.sWhat;
        EXPECT_EQ(run.sOut, "") << c.sWhat;
        EXPECT_EQ(LineCount(run.sErr), 1) << c.sWhat << ": " << run.sErr;
        EXPECT_EQ(run.sErr.rfind("sautelon-tour: ", 0), 0u) << c.sWhat << ": " << run.sErr;
        // Comparing the whole set catches a partial or temporary file under any name, and also the
        // loss of something that was there before the run. Contents are not compared.
        EXPECT_EQ(folder.Entries(), expectedEntries) << c.sWhat;
    }
}

TEST(ToolBinary, EveryModeReportsAStandardOutputThatCannotBeWritten) {
    const std::vector<std::vector<std::string>> aCommands = {
        {},         {"--order", "19"}, {"--trace", "50"}, {"--stats"},
        {"--help"}, {"--version"},     {"--png", "-"},    {"--svg", "-", "5"},
    };
    // The reasons are the C library's texts for EBADF, ENOSPC and EPIPE, in the order of the
    // outputs. Each command runs once with each output, 8 x 3 = 24 runs.
    const std::pair<StandardOutput, std::string_view> aOutputs[] = {
        {StandardOutput::kClosed, "Bad file descriptor"},
        {StandardOutput::kFull, "No space left on device"},
        {StandardOutput::kBrokenPipe, "Broken pipe"},
    };
    for (const std::vector<std::string>& args : aCommands) {
        for (const auto& [eOut, sReason] : aOutputs) {
            RunOptions options;
            options.eOut = eOut;
            const ToolRun run = RunTool(args, options);
            const std::string sWhat = testing::PrintToString(args) + " " + std::string(sReason);
            // A failed write gives 1, apart from the 2 for bad arguments. If SIGPIPE killed the
            // tool in the broken pipe case, RunTool would return -1 here.
            EXPECT_EQ(run.nExitCode, 1) << sWhat;
            // The whole error text is compared, so a second message or a missing newline fails
            // too.
            EXPECT_EQ(run.sErr, "sautelon-tour: cannot write the standard output: " +
                                    std::string(sReason) + "\n")
                << sWhat;
        }
    }
}

}  // namespace
