// What sautelon-tour.exe does with each kind of file target on Windows: a new or existing file
// takes the picture (an existing one keeping its access list and attributes), anything else is
// refused with one line and left as it was, nothing left beside it.
#include <gtest/gtest.h>
#include <windows.h>
// After <windows.h>, whose types it uses.
#include <sddl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/windows/companion/tool_process.h"
#include "tools/windows/wide_text.h"

namespace {

namespace fs = std::filesystem;

constexpr char kOldContent[] = "old";
// Everyone may do anything, users may read, and nothing comes from the folder.
constexpr wchar_t kAccessList[] = L"D:P(A;;FA;;;WD)(A;;FR;;;BU)";

// A variable that is not set gives an empty path, which both tests assert against before they
// start the tool.
std::wstring ToolPath() {
    const char* szTool = std::getenv("SAUTELON_TOUR_EXE");
    return WideFromUtf8(szTool ? szTool : "").value_or(L"");
}

// A new empty folder under the temporary folder, removed with what it holds at the end.
class CTempFolder {
public:
    CTempFolder() : m_path(NewPath()) { fs::create_directory(m_path); }
    // Two copies would each delete the same folder, so there is one owner.
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    // Windows refuses to delete a read-only file, so the attributes are reset before the folder is
    // removed. With the error code given to remove_all, a failed deletion is passed over instead
    // of throwing out of a destructor.
    ~CTempFolder() {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(m_path, error)) {
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        fs::remove_all(m_path, error);
    }
    const fs::path& Path() const { return m_path; }
    // Gives the bare names directly in the folder. A set makes two listings comparable, since the
    // iterator promises no order.
    std::set<std::wstring> Entries() const {
        std::set<std::wstring> entries;
        for (const auto& entry : fs::directory_iterator(m_path)) {
            entries.insert(entry.path().filename().wstring());
        }
        return entries;
    }

private:
    // The process id keeps test programs running at the same time apart, and the counter keeps the
    // folders of one process apart: the second folder of process 1234 ends in "sautelon-1234-2".
    static fs::path NewPath() {
        static int s_nFolders = 0;
        return fs::temp_directory_path() / (L"sautelon-" + std::to_wstring(GetCurrentProcessId()) +
                                            L"-" + std::to_wstring(++s_nFolders));
    }

    fs::path m_path;
};

struct ToolRun {
    unsigned long nExitCode;
    std::string sOut;
    std::string sErr;
};

// The output goes to files in a folder of its own, so they never appear among the entries of the
// folder under test. Both files are read while building the result, before the capture folder's
// destructor deletes them.
ToolRun RunTool(const std::vector<std::string>& args) {
    const CTempFolder capture;
    const std::wstring sOut = (capture.Path() / L"out").wstring();
    const std::wstring sErr = (capture.Path() / L"err").wstring();
    const unsigned long nExitCode = RunToFiles(ToolPath(), args, sOut, sErr);
    return {nExitCode, ReadWholeFile(sOut), ReadWholeFile(sErr)};
}

// The first call passes no buffer and only learns the size needed; the second fills the
// descriptor. A path that does not exist leaves the size at 0 and gives "(none)", so the function
// can also be called for targets not yet there.
std::wstring AccessListOf(const fs::path& path) {
    DWORD nSize = 0;
    GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &nSize);
    std::vector<BYTE> descriptor(nSize);
    wchar_t* szText = nullptr;
    if (nSize == 0 ||
        !GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), nSize,
                          &nSize) ||
        !ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &szText, nullptr)) {
        return L"(none)";
    }
    std::wstring sText = szText;
    // The conversion allocates the text with LocalAlloc, so it is copied into sText first and then
    // released here.
    LocalFree(szText);
    return sText;
}

void SetAccessList(const fs::path& path) {
    PSECURITY_DESCRIPTOR pDescriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(kAccessList, SDDL_REVISION_1,
                                                                     &pDescriptor, nullptr));
    const BOOL bSet = SetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, pDescriptor);
    // Freed before the result is asserted, because a failing ASSERT_TRUE returns at once and would
    // leak the descriptor.
    LocalFree(pDescriptor);
    ASSERT_TRUE(bSet);
}

void MakeOldFile(const fs::path& path) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // and no longer open when Prepare changes its attributes or locks it.
    std::ofstream(path, std::ios::binary) << kOldContent;
}

// What is at the target before the run.
enum class Before { kNothing, kFile, kFileWithAccessList, kReadOnlyFile, kFolder, kLockedFile };

struct TargetCase {
    const char* szWhat;
    std::wstring sName;
    Before eBefore;
    // True expects exit code 0 and the picture in the file; false expects exit code 1 and an
    // unchanged folder.
    bool bAccepted;
};

// Holds the target open without sharing, as another program may, for the scope.
struct HandleClose {
    // unique_ptr does not call this for a null handle, so the empty Handle of the cases without a
    // lock closes nothing.
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleClose>;

// Puts the target into the state named by eBefore. Only kLockedFile returns a handle that holds
// something, and the caller must keep it until the tool has ended, as the lock lasts no longer
// than the handle.
Handle Prepare(const fs::path& target, Before eBefore) {
    switch (eBefore) {
        case Before::kNothing:
            break;
        case Before::kFolder:
            fs::create_directory(target);
            break;
        case Before::kFile:
        case Before::kFileWithAccessList:
            MakeOldFile(target);
            if (eBefore == Before::kFileWithAccessList) {
                SetAccessList(target);
                // A newly made file is not hidden, so the later comparison of attributes shows
                // whether the tool carried this one over.
                SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN);
            }
            break;
        case Before::kReadOnlyFile:
            MakeOldFile(target);
            SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
            break;
        case Before::kLockedFile:
            MakeOldFile(target);
            // The share mode of 0 makes other attempts to open the file for reading or writing
            // fail while this handle lives.
            return Handle(CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    return nullptr;
}

TEST(CompanionTarget, EachKindOfTargetIsWrittenOrRefusedWhole) {
    ASSERT_FALSE(ToolPath().empty()) << "SAUTELON_TOUR_EXE names no program";
    // The reference picture: the same start square 19 written to standard output, with which each
    // accepted file is later compared byte for byte.
    const ToolRun picture = RunTool({"--svg", "-", "19"});
    ASSERT_EQ(picture.nExitCode, 0u) << picture.sErr;
    // With ".svg" the name has 304 characters, over the 255 that NTFS allows for one name.
    const std::wstring sLong(300, L'x');
    const TargetCase aCases[] = {
        {"new file", L"tour.svg", Before::kNothing, true},
        {"UTF-8 name", L"t\u00fcr-\u00df-\u03c0.svg", Before::kNothing, true},
        {"existing file", L"tour.svg", Before::kFile, true},
        {"file with an access list", L"tour.svg", Before::kFileWithAccessList, true},
        {"read-only file", L"tour.svg", Before::kReadOnlyFile, false},
        {"folder", L"tour.svg", Before::kFolder, false},
        {"locked file", L"tour.svg", Before::kLockedFile, false},
        {"NUL", L"NUL", Before::kNothing, false},
        {"nul with an extension", L"nul.svg", Before::kNothing, false},
        {"CON", L"con", Before::kNothing, false},
        {"COM1", L"COM1", Before::kNothing, false},
        {"name too long", sLong + L".svg", Before::kNothing, false},
    };
    for (const TargetCase& c : aCases) {
        const CTempFolder folder;
        const fs::path target = folder.Path() / c.sName;
        Handle lock = Prepare(target, c.eBefore);
        // Taken after Prepare, so it includes what was put there: a refused run must leave
        // {tour.svg} for the read-only file and an empty set for NUL.
        const std::set<std::wstring> entriesBefore = folder.Entries();
        const std::wstring sAccessBefore = AccessListOf(target);
        const DWORD nAttributesBefore = GetFileAttributesW(target.c_str());

        const ToolRun run = RunTool({"--svg", Utf8FromWide(target.wstring()), "19"});
        // The lock has to go before the content is checked below, since it would keep this test
        // from reading the file too.
        lock.reset();

        EXPECT_EQ(run.sOut, "") << c.szWhat;
        const std::set<std::wstring> entriesAfter = folder.Entries();
        if (c.bAccepted) {
            EXPECT_EQ(run.nExitCode, 0u) << c.szWhat;
            EXPECT_EQ(run.sErr, "") << c.szWhat;
            // Comparing the whole set also catches a temporary file left beside the target.
            EXPECT_EQ(entriesAfter, std::set<std::wstring>{c.sName}) << c.szWhat;
            EXPECT_EQ(ReadWholeFile(target.wstring()), picture.sOut) << c.szWhat;
        } else {
            EXPECT_EQ(run.nExitCode, 1u) << c.szWhat;
            // rfind from position 0 can match only at the start, so this tests the prefix and
            // leaves the reason after the name open.
            EXPECT_EQ(run.sErr.rfind("sautelon-tour: cannot write '", 0), 0u)
                << c.szWhat << ": " << run.sErr;
            // The first line break must be the last character, which means exactly one line. For
            // an empty text both sides would be npos, so it is the prefix check above that rules
            // out silence.
            EXPECT_EQ(run.sErr.find('\n'), run.sErr.size() - 1) << c.szWhat << ": " << run.sErr;
            EXPECT_EQ(entriesAfter, entriesBefore) << c.szWhat;
        }
        // Holds for accepted and refused files alike: a replaced file keeps its attributes and
        // access list just as an untouched one does.
        if (c.eBefore != Before::kNothing && c.eBefore != Before::kFolder) {
            EXPECT_EQ(GetFileAttributesW(target.c_str()), nAttributesBefore) << c.szWhat;
            EXPECT_EQ(AccessListOf(target), sAccessBefore) << c.szWhat;
        }
        if (!c.bAccepted && c.eBefore != Before::kNothing && c.eBefore != Before::kFolder) {
            EXPECT_EQ(ReadWholeFile(target.wstring()), kOldContent) << c.szWhat;
        }
        if (c.eBefore == Before::kFileWithAccessList) {
            const fs::path fresh = folder.Path() / L"fresh";
            // Made only now, after the folder's entries were compared, so the extra file does not
            // disturb those checks.
            MakeOldFile(fresh);
            EXPECT_NE(AccessListOf(target), AccessListOf(fresh))
                << "the access list set is the folder's default: the case shows nothing";
        }
    }
}

// Windows' own separator ends a folder's name as '/' does.
TEST(CompanionTarget, NamesOfFoldersAreRefusedAsArguments) {
    ASSERT_FALSE(ToolPath().empty()) << "SAUTELON_TOUR_EXE names no program";
    // The last two end in "." and "..", which name folders without a separator at the end.
    for (const std::string sName : {"dir\\", "C:\\", "a\\.", "a\\b\\.."}) {
        const ToolRun run = RunTool({"--png", sName});
        // Exit code 2 marks a refused argument, unlike the 1 that the other test expects when a
        // target cannot be written.
        EXPECT_EQ(run.nExitCode, 2u) << sName;
        EXPECT_EQ(run.sOut, "") << sName;
        const std::string sStart =
            "sautelon-tour: option '--png' needs a FILE, and '" + sName + "' names a folder; ";
        EXPECT_EQ(run.sErr.rfind(sStart, 0), 0u) << run.sErr;
        EXPECT_EQ(run.sErr.find('\n'), run.sErr.size() - 1) << run.sErr;
    }
}

}  // namespace
