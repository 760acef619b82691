/*
 * Checks that writing an output file either replaces the target completely or leaves it as it was,
 * with no temporary file left in the folder. The file tests run once with a named temporary file
 * and once with an unnamed one where possible, and expect the same outcome. Each case works in a
 * fresh temporary folder, and success is an empty string from WriteOutput. Besides the content,
 * the tests compare the mode and extended attributes, provoke a write failure through a file size
 * limit, and cover "-" as the output stream.
 */
#include "tools/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/tools/temp_folder.h"

namespace {

// A file that cannot be opened reads as an empty string, which the full file system test relies on
// for a target that must not exist.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both ways of making a file whole give the same result, also for the longest names.
TEST(OutputFile, NewAndReplacedFilesWithEitherKindOfTemporaryFile) {
    // 255 bytes is the usual Linux limit for one file name, so a temporary name made by adding to
    // this one would be too long.
    const std::string sLongest(255, 'x');
    for (TemporaryFile eTemporary : {TemporaryFile::kUnnamedWherePossible, TemporaryFile::kNamed}) {
        for (const std::string& sName : {std::string("tour"), sLongest}) {
            for (bool bExisting : {false, true}) {
                const std::string sWhat = sName.substr(0, 8) + (bExisting ? " existing" : " new") +
                                          (eTemporary == TemporaryFile::kNamed ? " named" : "");
                const CTempFolder folder;
                const std::filesystem::path target = folder.Path() / sName;
                if (bExisting) {
                    // The unnamed stream is closed at the end of this statement, so the old
                    // content is on file before WriteOutput runs.
                    std::ofstream(target) << "old";
                }
                std::ostringstream out;
                EXPECT_EQ(WriteOutput(target, "new bytes", out, eTemporary), "") << sWhat;
                EXPECT_EQ(Read(target), "new bytes") << sWhat;
                // Comparing the whole listing also catches a temporary file left beside the
                // target.
                EXPECT_EQ(folder.Entries(), std::set<std::string>{sName}) << sWhat;
                EXPECT_EQ(out.str(), "") << sWhat;
            }
        }
    }
}

// The mode and the extended attributes (raw) that a replacement keeps.
struct Kept {
    mode_t nMode;
    std::map<std::string, std::string> attributes;
    bool operator==(const Kept&) const = default;
};

Kept KeptOf(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    Kept kept{st.st_mode & 07777, {}};
    char aNames[4096];
    const ssize_t nNames = listxattr(path.c_str(), aNames, sizeof aNames);
    // The names come back to back, each ended by a NUL: "user.a" and "user.b" take 14 bytes and
    // start at 0 and 7. If listing fails, the count is -1 and the loop does not run.
    for (ssize_t nAt = 0; nAt < nNames;) {
        const std::string sName = aNames + nAt;
        nAt += ssize_t(sName.size() + 1);
        char aValue[4096];
        const ssize_t nValue = getxattr(path.c_str(), sName.c_str(), aValue, sizeof aValue);
        kept.attributes[sName] = std::string(aValue, std::size_t(std::max<ssize_t>(nValue, 0)));
    }
    return kept;
}

void Setfacl(const std::string& sArgs, const std::filesystem::path& path) {
    const std::string sLine = "setfacl " + sArgs + " '" + path.string() + "'";
    // A fatal assertion here returns from this helper only, not from the test that called it. The
    // path stands in single quotes, so it must not contain one.
    ASSERT_EQ(std::system(sLine.c_str()), 0) << sLine;
}

// Both ways of making a file whole keep the old file's access list and user. attributes, and
// give a new file what a plain creation gives it, in a folder with a default access list.
TEST(OutputFile, AccessListsAndAttributesWithEitherKindOfTemporaryFile) {
    for (TemporaryFile eTemporary : {TemporaryFile::kUnnamedWherePossible, TemporaryFile::kNamed}) {
        const std::string sWhat = eTemporary == TemporaryFile::kNamed ? "named" : "unnamed";
        const CTempFolder folder;
        // Files created in the folder from now on inherit this list, both the old file and the one
        // WriteOutput makes.
        Setfacl("-d -m u:1234:rw", folder.Path());
        const std::filesystem::path old = folder.Path() / "old";
        std::ofstream(old) << "old";
        Setfacl("-m u:1235:r,m:r", old);
        // The length is passed as 3 so that the NUL in the middle is part of the value and must
        // survive the replacement.
        ASSERT_EQ(setxattr(old.c_str(), "user.note", "a\0b", 3, 0), 0);
        const Kept before = KeptOf(old);
        // Without this check, a file that never got an access list would make the comparison below
        // pass while proving nothing about lists.
        ASSERT_TRUE(before.attributes.contains("system.posix_acl_access")) << sWhat;

        std::ostringstream out;
        EXPECT_EQ(WriteOutput(old, "new bytes", out, eTemporary), "") << sWhat;
        EXPECT_EQ(KeptOf(old), before) << sWhat;

        EXPECT_EQ(WriteOutput(folder.Path() / "new", "new bytes", out, eTemporary), "") << sWhat;
        const std::filesystem::path plain = folder.Path() / "plain";
        // The expected result is taken from a real creation in the same folder, so the test need
        // not work out how the default list and the mode combine.
        close(open(plain.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666));
        EXPECT_EQ(KeptOf(folder.Path() / "new"), KeptOf(plain)) << sWhat;
    }
}

// RLIMIT_FSIZE, with SIGXFSZ ignored, for the scope: a file system that fills up.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t nBytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit fails
        // with EFBIG, whose text is "File too large".
        m_pfnOldHandler = signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays, because an unprivileged process
        // could not raise it again in the destructor.
        const rlimit limit{nBytes, m_old.rlim_max};
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;
    ~CFileSizeLimit() {
        // The limit is lifted before the handler comes back, so no write in between can raise a
        // signal that ends the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_pfnOldHandler);
    }

private:
    rlimit m_old{};
    void (*m_pfnOldHandler)(int);
};

TEST(OutputFile, AFullFileSystemLeavesTheTargetAndNothingElse) {
    // More than the 4096 bytes allowed below, so the write starts and then fails partway.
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
            // Declared outside the inner scope so that the checks run with the limit lifted; it
            // holds for the whole process, and test output sent to a file would count against it
            // too.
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
    // The explicit length keeps the NUL and the b after it; built from the literal alone, the
    // string would end after the a.
    EXPECT_EQ(WriteOutput("-", std::string("a\0b", 3), out), "");
    EXPECT_EQ(out.str(), std::string("a\0b", 3));
}

}  // namespace
