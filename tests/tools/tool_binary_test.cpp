// Runs the built sautelon-tour as a user would and checks its exit code and both outputs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/temp_folder.h"
#include "tests/tools/tool_run.h"

namespace {

// Counts newline characters, so text after the last one adds nothing: "a\nb" gives 1. An expected
// count of 1 therefore also asks that the error line end with a newline.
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
        // A failed EXPECT does not stop the loop, so the arguments go into each message to tell
        // which case failed.
        const std::string sArgs = testing::PrintToString(c.args);
        EXPECT_EQ(run.nExitCode, 0) << sArgs;
        EXPECT_EQ(LineCount(run.sOut), c.nLines) << sArgs;
        EXPECT_EQ(run.sErr, "") << sArgs;
    }
}

TEST(ToolBinary, HelpGoesToStandardOutput) {
    const ToolRun run = RunTool({"--help"});
    EXPECT_EQ(run.nExitCode, 0);
    // Given position 0, rfind can match only at the very start: the result is 0 when the text
    // begins with the prefix and npos otherwise.
    EXPECT_EQ(run.sOut.rfind("usage: sautelon-tour", 0), 0u) << run.sOut;
    EXPECT_EQ(run.sErr, "");
}

TEST(ToolBinary, BadInputGivesOneErrorLineAndExitCode2) {
    // "64" is one past the last square, 63, and "1e3" must be refused whole, not read as 1 or
    // 1000. The others include an empty argument, an option without its value and arguments too
    // many.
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
    // The arguments came in by value, so the case table stays as it was. With the folder /tmp/x,
    // "@/tour.png" becomes "/tmp/x/tour.png"; an "@" further inside an argument is kept.
    for (std::string& sArg : args) {
        if (sArg.starts_with('@')) {
            sArg = folder.string() + sArg.substr(1);
        }
    }
    return args;
}

TEST(ToolBinary, PicturesGoToStandardOutput) {
    // The PNG signature holds no zero byte, so the literal converts to a std::string in full; a
    // zero byte would end the string there and shorten the comparison.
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
        // A new folder for each case keeps the entries of one run out of the next comparison.
        const CTempFolder folder;
        std::set<std::string> expectedEntries;
        for (const std::string& sMade : c.made) {
            if (sMade.ends_with('/')) {
                std::filesystem::create_directory(folder.Path() / sMade);
            } else {
                std::ofstream(folder.Path() / sMade) << "kept";
            }
            // Entries() gives a folder's name without a slash, so "folder/" is created but
            // "folder" is expected.
            expectedEntries.insert(sMade.ends_with('/') ? sMade.substr(0, sMade.size() - 1)
                                                        : sMade);
        }
        const ToolRun run = RunTool(InFolder(c.args, folder.Path()));
        EXPECT_EQ(run.nExitCode, c.nExitCode) << c.sWhat;
        EXPECT_EQ(run.sOut, "") << c.sWhat;
        EXPECT_EQ(LineCount(run.sErr), 1) << c.sWhat << ": " << run.sErr;
        EXPECT_EQ(run.sErr.rfind("sautelon-tour: ", 0), 0u) << c.sWhat << ": " << run.sErr;
        // Comparing the whole set catches a file the tool left behind as well as the loss of an
        // entry made before the run.
        EXPECT_EQ(folder.Entries(), expectedEntries) << c.sWhat;
    }
}

TEST(ToolBinary, EveryModeReportsAStandardOutputThatCannotBeWritten) {
    const std::vector<std::vector<std::string>> aCommands = {
        {},         {"--order", "19"}, {"--trace", "50"}, {"--stats"},
        {"--help"}, {"--version"},     {"--png", "-"},    {"--svg", "-", "5"},
    };
    struct Output {
        StandardOutput eOut;
        PipeSignal ePipeSignal;
        std::string_view sReason;
    };
    // The reasons are the system's texts for EBADF, ENOSPC and EPIPE. The broken pipe is tried
    // with both signal settings because under the default action an unhandled SIGPIPE would kill
    // the tool, and RunTool would then return -1 instead of 1.
    const Output aOutputs[] = {
        {StandardOutput::kClosed, PipeSignal::kDefault, "Bad file descriptor"},
        {StandardOutput::kFull, PipeSignal::kDefault, "No space left on device"},
        {StandardOutput::kBrokenPipe, PipeSignal::kDefault, "Broken pipe"},
        {StandardOutput::kBrokenPipe, PipeSignal::kIgnored, "Broken pipe"},
    };
    for (const std::vector<std::string>& args : aCommands) {
        for (const Output& output : aOutputs) {
            RunOptions options;
            options.eOut = output.eOut;
            options.ePipeSignal = output.ePipeSignal;
            const ToolRun run = RunTool(args, options);
            const std::string sWhat =
                testing::PrintToString(args) + " " + std::string(output.sReason) + " SIGPIPE " +
                (output.ePipeSignal == PipeSignal::kIgnored ? "ignored" : "default");
            EXPECT_EQ(run.nExitCode, 1) << sWhat;
            EXPECT_EQ(run.sErr, "sautelon-tour: cannot write the standard output: " +
                                    std::string(output.sReason) + "\n")
                << sWhat;
        }
    }
}

// The reader of a FIFO takes the first byte and leaves, as `head -c1 FIFO` does, while the
// picture (larger than a pipe holds) is still being written.
class CEarlyLeavingReader {
public:
    // O_NONBLOCK lets the open return before any writer exists, so the tool finds a reader in
    // place when it opens the FIFO. O_CLOEXEC keeps this read end out of the started tool; if the
    // tool held a reader itself, its writes would never fail with EPIPE.
    explicit CEarlyLeavingReader(const std::filesystem::path& fifo)
        : m_fifo(fifo), m_fd(open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        EXPECT_GE(m_fd, 0) << fifo;
        m_thread = std::thread([this] { TakeOneByte(); });
    }
    // The thread holds this object's address, so the object must stay where it is until the join.
    CEarlyLeavingReader(const CEarlyLeavingReader&) = delete;
    CEarlyLeavingReader& operator=(const CEarlyLeavingReader&) = delete;
    // A writer that comes and goes ends the wait of a reader that the tool never wrote to.
    ~CEarlyLeavingReader() {
        // If the thread has already closed its end, this open fails at once for want of a reader,
        // and there is nothing to wake.
        const int fd = open(m_fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
        }
        // Destroying a std::thread that is still joinable ends the whole process, and the thread
        // uses m_fd until it is done.
        m_thread.join();
    }

private:
    // Until a writer has come, poll waits: a FIFO opened before any writer does not report
    // its end.
    void TakeOneByte() {
        pollfd watch{m_fd, POLLIN, 0};
        // A signal may interrupt the wait, which then starts again; any other result goes on to
        // the read.
        while (poll(&watch, 1, -1) < 0 && errno == EINTR) {
        }
        char c = 0;
        // After poll the read does not block: it gives 1 when the tool has written, and 0 when a
        // writer came and left without a byte.
        EXPECT_EQ(read(m_fd, &c, 1), 1) << "the tool wrote nothing";
        // This closes the only read end, so a writer still blocked on the full FIFO wakes with a
        // broken pipe.
        close(m_fd);
    }

    std::filesystem::path m_fifo;
    // Opened by the constructor but closed by the thread, so the destructor must not close it
    // again.
    int m_fd;
    std::thread m_thread;
};

TEST(ToolBinary, AFifoWhoseReaderLeavesEarlyGivesOneLineAndExitCode1) {
    for (const PipeSignal ePipeSignal : {PipeSignal::kDefault, PipeSignal::kIgnored}) {
        const CTempFolder folder;
        const std::filesystem::path fifo = folder.Path() / "fifo";
        // Without the FIFO the reader would hold descriptor -1, which poll passes over, and would
        // wait without end; hence ASSERT rather than EXPECT.
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        RunOptions options;
        options.ePipeSignal = ePipeSignal;
        // Declared outside the inner block so that the result outlives the reader, whose
        // destructor joins the thread before the checks below and before the folder is removed.
        ToolRun run{};
        {
            const CEarlyLeavingReader reader(fifo);
            run = RunTool({"--png", fifo.string()}, options);
        }
        const bool bIgnored = ePipeSignal == PipeSignal::kIgnored;
        EXPECT_EQ(run.nExitCode, 1) << "SIGPIPE ignored: " << bIgnored;
        EXPECT_EQ(run.sErr, "sautelon-tour: cannot write '" + fifo.string() + "': Broken pipe\n")
            << "SIGPIPE ignored: " << bIgnored;
    }
}

}  // namespace
