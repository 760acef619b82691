/*
 * Starts a program in a forked child, waits for it and returns its exit code with what it wrote.
 * RunTool prepares the capture files, the argument and environment arrays and the output
 * descriptor before the fork, because the child may then make only async-signal-safe calls. The
 * child puts the descriptors, signals, limit and identity in place and calls execve. Output goes
 * to files, not pipes, so the parent can wait first and read afterwards without the child blocking
 * on a full pipe.
 */
#include "tests/tools/tool_run.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// A new empty file under the temporary folder, open for the child, removed at the end.
class CCaptureFile {
public:
    CCaptureFile() : m_sPath(std::filesystem::temp_directory_path() / "sautelon-run-XXXXXX") {
        // mkstemp writes the chosen name over the X's in place, so m_sPath then names the real
        // file for Text() and unlink.
        m_fd = mkstemp(m_sPath.data());
        EXPECT_GE(m_fd, 0) << "cannot make " << m_sPath;
    }
    CCaptureFile(const CCaptureFile&) = delete;
    CCaptureFile& operator=(const CCaptureFile&) = delete;
    ~CCaptureFile() {
        close(m_fd);
        unlink(m_sPath.c_str());
    }
    int Fd() const { return m_fd; }
    std::string Text() const { return ReadFile(m_sPath); }

private:
    std::string m_sPath;
    int m_fd = -1;
};

// The descriptor that becomes the child's standard output, or -1 for none.
int OpenStandardOutput(StandardOutput eOut, const CCaptureFile& file) {
    switch (eOut) {
        case StandardOutput::kFile:
            // A duplicate lets RunTool close whatever it gets here without closing the capture
            // file's own descriptor.
            return dup(file.Fd());
        case StandardOutput::kClosed:
            return -1;
        case StandardOutput::kFull:
            return open("/dev/full", O_WRONLY);
        case StandardOutput::kBrokenPipe: {
            int aEnds[2] = {-1, -1};
            EXPECT_EQ(pipe(aEnds), 0);
            // Closed before the fork, so no process holds a read end and the child's first write
            // finds the pipe broken.
            close(aEnds[0]);
            return aEnds[1];
        }
    }
    return -1;
}

// In the forked child: only calls that are safe after fork, then exec.
[[noreturn]] void StartChild(char** argv, char** envp, int outFd, int errFd,
                             const RunOptions& options) {
    if (outFd < 0) {
        close(STDOUT_FILENO);
    } else {
        dup2(outFd, STDOUT_FILENO);
    }
    dup2(errFd, STDERR_FILENO);
    // An ignored signal stays ignored across exec, so the default is set explicitly too, whatever
    // the test process inherited.
    signal(SIGPIPE, options.ePipeSignal == PipeSignal::kIgnored ? SIG_IGN : SIG_DFL);
    // With this ignored, a write beyond the size limit fails with EFBIG instead of killing the
    // tool.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{options.nFileSizeLimit, options.nFileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        _exit(126);
    }
    // The user is changed last: once root is given up, the groups can no longer be set.
    if (options.as && (setgroups(0, nullptr) != 0 ||
                       setresgid(options.as->nGid, options.as->nGid, options.as->nGid) != 0 ||
                       setresuid(options.as->nUid, options.as->nUid, options.as->nUid) != 0)) {
        _exit(126);
    }
    execve(argv[0], argv, envp);
    // Reached only if execve failed. RunTool takes 126 and above as a failed start.
    _exit(127);
}

// The test's environment with the run's changes, as NAME=value entries.
std::vector<std::string> Environment(const RunOptions& options) {
    std::vector<std::string> entries;
    for (char** pEntry = environ; *pEntry != nullptr; ++pEntry) {
        const std::string sEntry = *pEntry;
        // Both changed and unset names are dropped here; the loop below adds back only those with
        // a value.
        if (!options.environment.contains(sEntry.substr(0, sEntry.find('=')))) {
            entries.push_back(sEntry);
        }
    }
    for (const auto& [sName, sValue] : options.environment) {
        if (sValue) {
            entries.push_back(sName + "=" + *sValue);
        }
    }
    return entries;
}

// The pointers lead into the given strings, which must outlive them unchanged. The closing null is
// the end mark execve needs.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ToolRun RunTool(std::vector<std::string> args, const RunOptions& options) {
    const CCaptureFile out;
    const CCaptureFile err;
    args.insert(args.begin(), options.sProgram);
    std::vector<char*> argv = Pointers(args);
    std::vector<std::string> environment = Environment(options);
    std::vector<char*> envp = Pointers(environment);

    const int outFd = OpenStandardOutput(options.eOut, out);
    const pid_t pid = fork();
    if (pid == 0) {
        StartChild(argv.data(), envp.data(), outFd, err.Fd(), options);
    }
    if (outFd >= 0) {
        close(outFd);
    }
    EXPECT_GT(pid, 0) << "cannot start " << argv[0];
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    EXPECT_FALSE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) >= 126)
        << "cannot start " << argv[0] << " as asked";
    return {WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1, out.Text(), err.Text()};
}
