// Runs the built sautelon-tour as a separate process, as a user would, with its standard output
// where a test wants it, and collects its exit code and both outputs.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ToolRun {
    int nExitCode;  // -1 when the tool did not exit normally
    std::string sOut;
    std::string sErr;
};

enum class StandardOutput {
    kFile,        // a file that the run's sOut is read from
    kClosed,      // not open (>&-)
    kFull,        // /dev/full
    kBrokenPipe,  // a pipe that no one reads any more
};

// What the tool starts with for SIGPIPE: its default action, as a shell starts a program (a
// write to a pipe without a reader ends the writer unless it ignores the signal itself), or
// ignored, as a parent that ignores it leaves it to its children.
enum class PipeSignal { kDefault, kIgnored };

// A user and group to run the tool as (the test must run as root to switch).
struct Identity {
    uid_t nUid;
    gid_t nGid;
};

struct RunOptions {
    StandardOutput eOut = StandardOutput::kFile;
    PipeSignal ePipeSignal = PipeSignal::kDefault;
    std::optional<Identity> as;
    rlim_t nFileSizeLimit = RLIM_INFINITY;  // RLIMIT_FSIZE: a file system that is full
    std::string sProgram = SAUTELON_TOUR_PATH;
    // Changes to the test's environment for the run: a variable set to a value, or unset.
    std::map<std::string, std::optional<std::string>> environment;
};

ToolRun RunTool(std::vector<std::string> args, const RunOptions& options = {});

std::string ReadFile(const std::filesystem::path& path);
