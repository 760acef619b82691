// Runs the built sautelon-tour as a user would and checks its exit code and both outputs.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/tools/temp_folder.h"

extern char** environ;

namespace {

struct ToolRun {
    int nExitCode;
    std::string sOut;
    std::string sErr;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ToolRun RunTool(std::vector<std::string> args) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string sStem = "sautelon-tour-test-" + std::to_string(getpid());
    const std::filesystem::path outPath = dir / (sStem + ".out");
    const std::filesystem::path errPath = dir / (sStem + ".err");

    args.insert(args.begin(), SAUTELON_TOUR_PATH);
    std::vector<char*> argv;
    for (std::string& sArg : args) {
        argv.push_back(sArg.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const int nSpawn = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(nSpawn, 0) << "cannot start " << argv[0];
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);

    ToolRun run{WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1, ReadFile(outPath),
                ReadFile(errPath)};
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

long LineCount(const std::string& sText) {
    return std::count(sText.begin(), sText.end(), '\n');
}

struct GoodCase {
    std::vector<std::string> args;
    long nLines;
};

TEST(ToolBinary, AcceptedCommandsPrintTheirLines) {
    const GoodCase aCases[] = {
        {{}, 8}, {{"e4"}, 8}, {{"--order", "0"}, 1}, {{"--trace", "55"}, 77}, {{"--stats"}, 65},
    };
    for (const GoodCase& c : aCases) {
        const ToolRun run = RunTool(c.args);
        const std::string sArgs = testing::PrintToString(c.args);
        EXPECT_EQ(run.nExitCode, 0) << sArgs;
        EXPECT_EQ(LineCount(run.sOut), c.nLines) << sArgs;
        EXPECT_EQ(run.sErr, "") << sArgs;
    }
}

TEST(ToolBinary, HelpGoesToStandardOutput) {
    const ToolRun run = RunTool({"--help"});
    EXPECT_EQ(run.nExitCode, 0);
    EXPECT_EQ(run.sOut.rfind("usage: sautelon-tour", 0), 0u) << run.sOut;
    EXPECT_EQ(run.sErr, "");
}

TEST(ToolBinary, BadInputGivesOneErrorLineAndExitCode2) {
    const std::vector<std::vector<std::string>> aCases = {
        {"i9"},     {"-1"},      {"64"},     {"1e3"},          {""},
        {"--nope"}, {"--order"}, {"1", "2"}, {"--stats", "x"},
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
            sArg = folder.string() + sArg.substr(1);
        }
    }
    return args;
}

mode_t CurrentUmask() {
    const mode_t nMask = umask(0);
    umask(nMask);
    return nMask;
}

TEST(ToolBinary, PicturesGoToStandardOutput) {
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

TEST(ToolBinary, PictureFileReplacesTheTargetWhole) {
    const std::vector<std::pair<std::string, std::string>> aCases = {
        {"--png", "\x89PNG\r\n\x1a\n"},
        {"--svg", "<?xml "},
    };
    for (const auto& [sOption, sStart] : aCases) {
        const CTempFolder folder;
        const std::filesystem::path target = folder.Path() / "tour";
        std::ofstream(target) << "old";
        const ToolRun run = RunTool({sOption, target.string(), "--size", "256", "h8"});
        EXPECT_EQ(run.nExitCode, 0) << sOption;
        EXPECT_EQ(run.sOut, "") << sOption;
        EXPECT_EQ(run.sErr, "") << sOption;
        EXPECT_EQ(folder.Entries(), std::set<std::string>{"tour"}) << sOption;
        EXPECT_EQ(ReadFile(target).rfind(sStart, 0), 0u) << sOption;
        const std::filesystem::perms permissions = std::filesystem::status(target).permissions();
        EXPECT_EQ(static_cast<mode_t>(permissions), 0666 & ~CurrentUmask()) << sOption;
    }
}

struct RefusedPictureCase {
    std::string_view sWhat;
    std::vector<std::string> args;  // a leading "@" stands for the case's own folder
    std::set<std::string> made;     // made in the folder before the run; "name/" is a folder
    int nExitCode;
};

TEST(ToolBinary, RefusedPictureGivesOneErrorLineAndLeavesNoFile) {
    const RefusedPictureCase aCases[] = {
        {"missing folder", {"--png", "@/missing/tour.png"}, {}, 1},
        {"folder that is a file", {"--png", "@/file/tour.png", "19"}, {"file"}, 1},
        {"folder that no one can write", {"--svg", "/proc/sautelon-tour.svg"}, {}, 1},
        {"target that is a folder", {"--png", "@/folder"}, {"folder/"}, 1},
        {"svg target that is a folder", {"--svg", "@/folder", "--size", "300"}, {"folder/"}, 1},
        {"size too small", {"--png", "@/tour.png", "--size", "255"}, {}, 2},
        {"size too large", {"--svg", "@/tour.svg", "--size", "4097"}, {}, 2},
        {"bad size", {"--svg", "@/tour.svg", "--size", "big"}, {}, 2},
        {"bad square", {"--png", "@/tour.png", "i9"}, {}, 2},
        {"missing FILE", {"--png"}, {}, 2},
        {"option for FILE", {"--svg", "--size", "300", "@/tour.svg"}, {}, 2},
        {"size without a picture", {"19", "--size", "300"}, {}, 2},
    };
    for (const RefusedPictureCase& c : aCases) {
        const CTempFolder folder;
        std::set<std::string> expectedEntries;
        for (const std::string& sMade : c.made) {
            if (sMade.ends_with('/')) {
                std::filesystem::create_directory(folder.Path() / sMade);
            } else {
                std::ofstream(folder.Path() / sMade) << "kept";
            }
            expectedEntries.insert(sMade.ends_with('/') ? sMade.substr(0, sMade.size() - 1)
                                                        : sMade);
        }
        const ToolRun run = RunTool(InFolder(c.args, folder.Path()));
        EXPECT_EQ(run.nExitCode, c.nExitCode) << c.sWhat;
        EXPECT_EQ(run.sOut, "") << c.sWhat;
        EXPECT_EQ(LineCount(run.sErr), 1) << c.sWhat << ": " << run.sErr;
        EXPECT_EQ(run.sErr.rfind("sautelon-tour: ", 0), 0u) << c.sWhat << ": " << run.sErr;
        EXPECT_EQ(folder.Entries(), expectedEntries) << c.sWhat;
    }
    EXPECT_FALSE(std::filesystem::exists("/proc/sautelon-tour.svg"));
}

}  // namespace
