#include "tools/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "tests/tools/temp_folder.h"

namespace {

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both ways of making a file whole give the same result, also for the longest names.
TEST(OutputFile, NewAndReplacedFilesWithEitherKindOfTemporaryFile) {
    const std::string sLongest(255, 'x');
    for (TemporaryFile eTemporary : {TemporaryFile::kUnnamedWherePossible, TemporaryFile::kNamed}) {
        for (const std::string& sName : {std::string("tour"), sLongest}) {
            for (bool bExisting : {false, true}) {
                const std::string sWhat = sName.substr(0, 8) + (bExisting ? " existing" : " new") +
                                          (eTemporary == TemporaryFile::kNamed ? " named" : "");
                const CTempFolder folder;
                const std::filesystem::path target = folder.Path() / sName;
                if (bExisting) {
                    std::ofstream(target) << "old";
                }
                std::ostringstream out;
                EXPECT_EQ(WriteOutput(target, "new bytes", out, eTemporary), "") << sWhat;
                EXPECT_EQ(Read(target), "new bytes") << sWhat;
                EXPECT_EQ(folder.Entries(), std::set<std::string>{sName}) << sWhat;
                EXPECT_EQ(out.str(), "") << sWhat;
            }
        }
    }
}

// RLIMIT_FSIZE, with SIGXFSZ ignored, for the scope: a file system that fills up.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t nBytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_pfnOldHandler = signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{nBytes, m_old.rlim_max};
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;
    ~CFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_pfnOldHandler);
    }

private:
    rlimit m_old{};
    void (*m_pfnOldHandler)(int);
};

TEST(OutputFile, AFullFileSystemLeavesTheTargetAndNothingElse) {
    const std::string sBytes(10000, 'p');
    for (TemporaryFile eTemporary : {TemporaryFile::kUnnamedWherePossible, TemporaryFile::kNamed}) {
        for (bool bExisting : {false, true}) {
            const std::string sWhat = std::string(bExisting ? "existing" : "new") +
                                      (eTemporary == TemporaryFile::kNamed ? " named" : "");
            const CTempFolder folder;
            const std::filesystem::path target = folder.Path() / "tour";
            std::set<std::string> entries;
            if (bExisting) {
                std::ofstream(target) << "old";
                entries.insert("tour");
            }
            std::ostringstream out;
            std::string sProblem;
            {
                const CFileSizeLimit limit(4096);
                sProblem = WriteOutput(target, sBytes, out, eTemporary);
            }
            EXPECT_NE(sProblem.find("File too large"), std::string::npos) << sWhat << sProblem;
            EXPECT_EQ(folder.Entries(), entries) << sWhat;
            EXPECT_EQ(Read(target), bExisting ? "old" : "") << sWhat;
        }
    }
}

TEST(OutputFile, DashIsTheStream) {
    std::ostringstream out;
    EXPECT_EQ(WriteOutput("-", std::string("a\0b", 3), out), "");
    EXPECT_EQ(out.str(), std::string("a\0b", 3));
}

}  // namespace
