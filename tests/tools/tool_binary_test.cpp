// Runs the built sautelon-tour as a user would and checks its exit code and both outputs.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

}  // namespace
