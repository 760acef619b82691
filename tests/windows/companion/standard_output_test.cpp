// sautelon-tour.exe reports a standard output that cannot be written, in every mode, as the
// Linux build does: one line, exit code 1. The reason is the C runtime's text for its errno;
// for a pipe that its reader closed it is not Linux's (Wine's msvcrt gives EINVAL).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/windows/companion/tool_process.h"
#include "tools/windows/wide_text.h"

namespace {

struct HandleClose {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleClose>;

// The write end of a pipe that no one reads any more, inheritable.
Handle BrokenPipe() {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE hRead = nullptr;
    HANDLE hWrite = nullptr;
    EXPECT_TRUE(CreatePipe(&hRead, &hWrite, &inherit, 0));
    CloseHandle(hRead);
    return Handle(hWrite);
}

// An inheritable file for the standard error, removed at the end.
class CErrorFile {
public:
    CErrorFile() : m_sPath(std::filesystem::temp_directory_path() / L"sautelon-stderr") {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        m_file.reset(CreateFileW(m_sPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    CErrorFile(const CErrorFile&) = delete;
    CErrorFile& operator=(const CErrorFile&) = delete;
    ~CErrorFile() {
        m_file.reset();
        DeleteFileW(m_sPath.c_str());
    }
    HANDLE Get() const { return m_file.get(); }
    std::string Text() {
        m_file.reset();
        return ReadWholeFile(m_sPath);
    }

private:
    std::wstring m_sPath;
    Handle m_file;
};

TEST(CompanionStandardOutput, EveryModeReportsAStandardOutputThatCannotBeWritten) {
    const char* szTool = std::getenv("SAUTELON_TOUR_EXE");
    const std::wstring sTool = WideFromUtf8(szTool ? szTool : "").value_or(L"");
    ASSERT_FALSE(sTool.empty()) << "SAUTELON_TOUR_EXE names no program";
    const std::vector<std::vector<std::string>> aCommands = {
        {},         {"--order", "19"}, {"--trace", "50"}, {"--stats"},
        {"--help"}, {"--version"},     {"--png", "-"},    {"--svg", "-", "5"},
    };
    // The reason, where the C runtime gives Linux's.
    const std::pair<bool, std::string_view> aOutputs[] = {{false, "Bad file descriptor"},
                                                          {true, ""}};
    const std::string sStart = "sautelon-tour: cannot write the standard output: ";
    for (const std::vector<std::string>& args : aCommands) {
        for (const auto& [bBrokenPipe, sReason] : aOutputs) {
            const Handle pipe = bBrokenPipe ? BrokenPipe() : nullptr;
            CErrorFile err;
            const unsigned long nExitCode = RunWithHandles(sTool, args, pipe.get(), err.Get());
            const std::string sErr = err.Text();
            const std::string sWhat = testing::PrintToString(args) + (bBrokenPipe ? " pipe" : "");
            EXPECT_EQ(nExitCode, 1u) << sWhat;
            EXPECT_EQ(sErr.rfind(sStart, 0), 0u) << sWhat << ": " << sErr;
            EXPECT_EQ(sErr.find('\n'), sErr.size() - 1) << sWhat << ": " << sErr;
            if (!sReason.empty()) {
                EXPECT_EQ(sErr, sStart + std::string(sReason) + "\n") << sWhat;
            }
        }
    }
}

}  // namespace
