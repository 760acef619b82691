// What `--png FILE` and `--svg FILE` do to each kind of thing that FILE may name, run as root
// and as an unprivileged user: what may be replaced is replaced whole, keeping the old file's
// permissions, access list and user. extended attributes; a stream is written in place, anything
// else is refused and left as it was, and nothing else is ever left behind. The rows about access
// lists and attributes run again on a file system that has neither (ramfs, mounted in a mount
// namespace of the test's own).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/temp_folder.h"
#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;

constexpr Identity kRoot{0, 0};
constexpr Identity kNobody{65534, 65534};

// The folder of one case and who is who in it.
struct Scene {
    fs::path folder;
    Identity self;      // runs the tool
    Identity other;     // someone else
    bool bAccessLists;  // the folder's file system has access lists and user. attributes
};

void Check(bool bDone, std::string_view sWhat) {
    ASSERT_TRUE(bDone) << sWhat << ": " << std::strerror(errno);
}

// Runs a command of the acl or attr package on a path of the case's folder: it must succeed
// where the file system has access lists and attributes, and fail where it has none.
void Run(const Scene& scene, const std::string& sCommand, const fs::path& path) {
    const std::string sLine = sCommand + " '" + path.string() + "' 2>/dev/null";
    const bool bDone = std::system(sLine.c_str()) == 0;
    ASSERT_EQ(bDone, scene.bAccessLists) << sLine;
}

// The access lists name user 1234 and group 1235, which need not exist.
void GiveAccessList(const Scene& s, const std::string& sName, const std::string& sEntries) {
    Run(s, "setfacl -m " + sEntries, s.folder / sName);
}

void GiveFolderDefaultAccessList(const Scene& s) {
    Run(s, "setfacl -d -m u:1234:rw,g:1235:r", s.folder);
}

// A text, an empty value, and bytes with a NUL and a newline, which are kept as they are.
void GiveUserAttributes(const Scene& s, const std::string& sName) {
    Run(s, "setfattr -n user.note -v 'a note' ", s.folder / sName);
    Run(s, "setfattr -n user.empty ", s.folder / sName);
    Run(s, "setfattr -n user.bytes -v 0x610062000aff ", s.folder / sName);
}

void MakeFile(const Scene& scene, const std::string& sName, mode_t nMode, Identity owner) {
    const fs::path path = scene.folder / sName;
    std::ofstream(path) << "old content of " << sName;
    Check(chown(path.c_str(), owner.nUid, owner.nGid) == 0, "chown");
    Check(chmod(path.c_str(), nMode) == 0, "chmod");
}

void MakeLink(const Scene& scene, const std::string& sName, const std::string& sTo) {
    Check(symlink(sTo.c_str(), (scene.folder / sName).c_str()) == 0, "symlink");
}

std::string LongName(std::size_t nLength) {
    return std::string(nLength - 4, 'n') + ".png";
}

// The reading end of a stream target: collects what is written, on a thread, until stopped.
class CStreamReader {
public:
    // fd is read; keepOpen is a writing end held open meanwhile, so that a read waits for data
    // instead of seeing the end of the stream before the tool has opened it.
    CStreamReader(int fd, int keepOpen) : m_fd(fd), m_keepOpen(keepOpen) {
        m_thread = std::thread([this] { Collect(); });
    }
    CStreamReader(const CStreamReader&) = delete;
    CStreamReader& operator=(const CStreamReader&) = delete;
    ~CStreamReader() {
        Stop();
        close(m_fd);
        close(m_keepOpen);
        close(m_stop);
    }
    // Waits for what the finished tool wrote and returns it.
    const std::string& Stop() {
        if (m_thread.joinable()) {
            const std::uint64_t nOne = 1;
            EXPECT_EQ(write(m_stop, &nOne, sizeof nOne), ssize_t(sizeof nOne));
            m_thread.join();
        }
        return m_sRead;
    }

private:
    // Reads all that is there without waiting; false when nothing was.
    bool Drain() {
        char aBuffer[4096];
        bool bAny = false;
        for (ssize_t n; (n = read(m_fd, aBuffer, sizeof aBuffer)) > 0;) {
            m_sRead.append(aBuffer, std::size_t(n));
            bAny = true;
        }
        return bAny;
    }
    void Collect() {
        for (;;) {
            pollfd aWatch[2] = {{m_fd, POLLIN, 0}, {m_stop, POLLIN, 0}};
            if (poll(aWatch, 2, -1) < 0) {
                return;
            }
            if (aWatch[1].revents) {
                while (Drain()) {
                }
                return;
            }
            Drain();
        }
    }

    int m_fd;
    int m_keepOpen;
    int m_stop = eventfd(0, EFD_CLOEXEC);
    std::string m_sRead;
    std::thread m_thread;
};

std::unique_ptr<CStreamReader> MakeFifo(const Scene& scene, const std::string& sName) {
    const fs::path path = scene.folder / sName;
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(chown(path.c_str(), scene.self.nUid, scene.self.nGid), 0);
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return std::make_unique<CStreamReader>(fd, open(path.c_str(), O_WRONLY | O_CLOEXEC));
}

// A terminal in raw mode (bytes pass unchanged), reached through a link in the folder.
std::unique_ptr<CStreamReader> MakeTerminal(const Scene& scene, const std::string& sName) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(master, 0) << "no pseudo-terminal: " << std::strerror(errno);
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    const std::string sTerminal = ptsname(master);
    EXPECT_EQ(chown(sTerminal.c_str(), scene.self.nUid, scene.self.nGid), 0);
    const int terminal = open(sTerminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    EXPECT_EQ(tcgetattr(terminal, &raw), 0);
    cfmakeraw(&raw);
    EXPECT_EQ(tcsetattr(terminal, TCSANOW, &raw), 0);
    MakeLink(scene, sName, sTerminal);
    return std::make_unique<CStreamReader>(master, terminal);
}

void MakeSocket(const Scene& scene, const std::string& sName) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string sPath = scene.folder / sName;
    ASSERT_LT(sPath.size(), sizeof address.sun_path);
    sPath.copy(address.sun_path, sPath.size());
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

using Make = std::unique_ptr<CStreamReader> (*)(const Scene&);

struct TargetCase {
    std::string_view sWhat;
    std::string sTarget;  // a leading "@" stands for the case's folder
    Make pfnMake;         // what is in the folder before the run (and a stream's reader)
    int nExitAsRoot;
    int nExitUnprivileged;
    std::string sWritten;   // the folder's entry that gets the picture on success, if any
    std::string_view sWhy;  // in the error line on failure
    StandardOutput eOut = StandardOutput::kFile;
    rlim_t nFileSizeLimit = RLIM_INFINITY;
};

std::unique_ptr<CStreamReader> Nothing(const Scene&) {
    return nullptr;
}

// clang-format off
const TargetCase kCases[] = {
    {"new name", "@/tour", Nothing, 0, 0, "tour", ""},
    {"new name of 254 characters", "@/" + LongName(254), Nothing, 0, 0, LongName(254), ""},
    {"new name of 256 characters", "@/" + LongName(256), Nothing, 1, 1, "", "File name too long"},
    {"new name, standard output closed", "@/tour", Nothing, 0, 0, "tour", "", StandardOutput::kClosed},
    {"new name, file system full", "@/tour", Nothing, 1, 1, "", "File too large", StandardOutput::kFile, 4096},
    {"in a missing folder", "@/missing/tour", Nothing, 1, 1, "", "No such file or directory"},
    {"in a folder that is a file", "@/file/tour",
     [](const Scene& s) { MakeFile(s, "file", 0644, s.self); return Nothing(s); }, 1, 1, "", "Not a directory"},
    {"in a folder no one may write", "/proc/sautelon-tour", Nothing, 1, 1, "", ""},
    {"own file of mode 0640", "@/tour",
     [](const Scene& s) { MakeFile(s, "tour", 0640, s.self); return Nothing(s); }, 0, 0, "tour", ""},
    {"own file of 254 characters", "@/" + LongName(254),
     [](const Scene& s) { MakeFile(s, LongName(254), 0600, s.self); return Nothing(s); }, 0, 0, LongName(254), ""},
    {"another user's file of mode 0606", "@/tour",
     [](const Scene& s) { MakeFile(s, "tour", 0606, s.other); return Nothing(s); }, 0, 1, "tour", "owner or group cannot be kept"},
    {"own read-only file", "@/tour",
     [](const Scene& s) { MakeFile(s, "tour", 0444, s.self); return Nothing(s); }, 0, 1, "tour", "Permission denied"},
    {"own file, file system full", "@/tour",
     [](const Scene& s) { MakeFile(s, "tour", 0644, s.self); return Nothing(s); }, 1, 1, "", "File too large", StandardOutput::kFile, 4096},
    {"file with a second hard link", "@/tour",
     [](const Scene& s) {
         MakeFile(s, "tour", 0644, s.self);
         Check(link((s.folder / "tour").c_str(), (s.folder / "second").c_str()) == 0, "link");
         return Nothing(s);
     }, 0, 0, "tour", ""},
    {"link to an own file", "@/link",
     [](const Scene& s) { MakeFile(s, "tour", 0640, s.self); MakeLink(s, "link", "tour"); return Nothing(s); }, 0, 0, "tour", ""},
    {"link to a link to a file", "@/link",
     [](const Scene& s) {
         MakeFile(s, "tour", 0600, s.self);
         MakeLink(s, "inner", "tour");
         MakeLink(s, "link", s.folder / "inner");
         return Nothing(s);
     }, 0, 0, "tour", ""},
    {"link that leads nowhere", "@/link",
     [](const Scene& s) { MakeLink(s, "link", "missing"); return Nothing(s); }, 1, 1, "", "leads nowhere"},
    {"link to a folder", "@/link",
     [](const Scene& s) { Check(mkdir((s.folder / "folder").c_str(), 0755) == 0, "mkdir"); MakeLink(s, "link", "folder"); return Nothing(s); },
     1, 1, "", "it is a folder"},
    {"link to /dev/null", "@/link",
     [](const Scene& s) { MakeLink(s, "link", "/dev/null"); return Nothing(s); }, 0, 0, "", ""},
    {"FIFO with a reader", "@/fifo", [](const Scene& s) { return MakeFifo(s, "fifo"); }, 0, 0, "", ""},
    {"terminal", "@/terminal", [](const Scene& s) { return MakeTerminal(s, "terminal"); }, 0, 0, "", ""},
    {"/dev/null", "/dev/null", Nothing, 0, 0, "", ""},
    {"/dev/full", "/dev/full", Nothing, 1, 1, "", "No space left on device"},
    {"/dev/stdout, closed", "/dev/stdout", Nothing, 1, 1, "", "", StandardOutput::kClosed},
    {"folder", "@/folder",
     [](const Scene& s) { Check(mkdir((s.folder / "folder").c_str(), 0755) == 0, "mkdir"); return Nothing(s); }, 1, 1, "", "it is a folder"},
    {"the folder itself", "@", Nothing, 1, 1, "", "it is a folder"},
    {"socket", "@/socket", [](const Scene& s) { MakeSocket(s, "socket"); return Nothing(s); }, 1, 1, "", "it is a socket"},
};

// On a file system with access lists and attributes, and on one without (where setting them
// fails, and the tool finds none to keep).
const TargetCase kAccessListCases[] = {
    {"own file with an access list (named user, named group, mask)", "@/tour",
     [](const Scene& s) {
         MakeFile(s, "tour", 0640, s.self);
         GiveAccessList(s, "tour", "u:1234:rw,g:1235:r");
         return Nothing(s);
     }, 0, 0, "tour", ""},
    {"own file with user. attributes", "@/tour",
     [](const Scene& s) { MakeFile(s, "tour", 0640, s.self); GiveUserAttributes(s, "tour"); return Nothing(s); },
     0, 0, "tour", ""},
    {"new name in a folder with a default access list", "@/tour",
     [](const Scene& s) { GiveFolderDefaultAccessList(s); return Nothing(s); }, 0, 0, "tour", ""},
    {"own file with a list of its own in a folder with a default access list", "@/tour",
     [](const Scene& s) {
         GiveFolderDefaultAccessList(s);
         MakeFile(s, "tour", 0600, s.self);
         GiveAccessList(s, "tour", "u:1234:r,m:r");
         return Nothing(s);
     }, 0, 0, "tour", ""},
    {"own file without a list in a folder with a default access list", "@/tour",
     [](const Scene& s) {
         MakeFile(s, "tour", 0640, s.self);
         GiveFolderDefaultAccessList(s);
         return Nothing(s);
     }, 0, 0, "tour", ""},
};

// Reading a user. attribute needs read permission, which the owner of a write-only file lacks:
// refused then, where the file system has attributes.
const TargetCase kWriteOnlyWithAttributes = {
    "own write-only file with user. attributes", "@/tour",
    [](const Scene& s) { MakeFile(s, "tour", 0200, s.self); GiveUserAttributes(s, "tour"); return Nothing(s); },
    0, 1, "tour", "its extended attribute 'user."};
// clang-format on

// An access list as the kernel stores it (a version word, then entries of a tag, permissions and
// an id), written as getfacl does, entries separated by commas.
std::string AccessListText(std::string_view sRaw) {
    constexpr std::size_t kHeader = 4;
    constexpr std::size_t kEntry = 8;
    std::string sText;
    for (std::size_t nAt = kHeader; nAt + kEntry <= sRaw.size(); nAt += kEntry) {
        std::uint16_t nTag = 0;
        std::uint16_t nPermissions = 0;
        std::uint32_t nId = 0;
        std::memcpy(&nTag, sRaw.data() + nAt, 2);
        std::memcpy(&nPermissions, sRaw.data() + nAt + 2, 2);
        std::memcpy(&nId, sRaw.data() + nAt + 4, 4);
        const std::map<std::uint16_t, std::string> kTags = {
            {0x01, "user:"},  {0x02, "user:" + std::to_string(nId)},
            {0x04, "group:"}, {0x08, "group:" + std::to_string(nId)},
            {0x10, "mask:"},  {0x20, "other:"}};
        const auto found = kTags.find(nTag);
        sText += (sText.empty() ? "" : ",") +
                 (found == kTags.end() ? "tag " + std::to_string(nTag) : found->second) + ":" +
                 (nPermissions & 4 ? "r" : "-") + (nPermissions & 2 ? "w" : "-") +
                 (nPermissions & 1 ? "x" : "-");
    }
    return sText;
}

// The extended attributes of path that a replacement keeps or a folder gives: the access lists
// (written as text) and the user. ones.
std::map<std::string, std::string> Attributes(const fs::path& path) {
    std::map<std::string, std::string> attributes;
    char aNames[4096];
    const ssize_t nNames = llistxattr(path.c_str(), aNames, sizeof aNames);
    for (ssize_t nAt = 0; nAt < nNames;) {
        const std::string sName = aNames + nAt;
        nAt += ssize_t(sName.size() + 1);
        char aValue[4096];
        const ssize_t nValue = lgetxattr(path.c_str(), sName.c_str(), aValue, sizeof aValue);
        if (nValue < 0 && errno == EACCES) {  // a write-only file's, when the test is not root
            attributes[sName] = "(not readable by the test)";
            continue;
        }
        EXPECT_GE(nValue, 0) << path << " " << sName << ": " << std::strerror(errno);
        const std::string_view sValue(aValue, std::size_t(std::max<ssize_t>(nValue, 0)));
        if (sName.starts_with("system.posix_acl_")) {
            attributes[sName] = AccessListText(sValue);
        } else if (sName.starts_with("user.")) {
            attributes[sName] = sValue;
        }
    }
    return attributes;
}

// What a test can see of an entry of the folder.
struct EntryState {
    fs::file_type eType;
    mode_t nMode;
    uid_t nUid;
    gid_t nGid;
    std::string sContent;                           // of a regular file; a link's target for a link
    std::map<std::string, std::string> attributes;  // access lists and user. attributes
    bool operator==(const EntryState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const EntryState& e) {
    os << "type " << int(e.eType) << " mode " << std::oct << e.nMode << std::dec << " owner "
       << e.nUid << ":" << e.nGid << " " << e.sContent.size() << " bytes";
    for (const auto& [sName, sValue] : e.attributes) {
        os << " " << sName << "=" << sValue;
    }
    return os;
}

EntryState StateOf(const fs::path& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    const fs::file_type eType = fs::symlink_status(path).type();
    const std::string sContent = eType == fs::file_type::regular   ? ReadFile(path)
                                 : eType == fs::file_type::symlink ? fs::read_symlink(path).string()
                                                                   : std::string();
    return {eType, st.st_mode & 07777, st.st_uid, st.st_gid, sContent, Attributes(path)};
}

// The folder itself (as ".", for its default access list) and everything in it.
std::map<std::string, EntryState> Snapshot(const fs::path& folder) {
    std::map<std::string, EntryState> entries = {{".", StateOf(folder)}};
    entries["."].sContent.clear();
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        entries[entry.path().lexically_relative(folder).string()] = StateOf(entry.path());
    }
    return entries;
}

// What a plain creation (open with O_CREAT and 0666) gives a new file in the folder, by the umask
// or the folder's default access list, for a file of the given user.
EntryState PlainNewFile(const fs::path& folder, Identity self) {
    const fs::path path = folder / ".plain-new-file";
    const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    EXPECT_GE(fd, 0) << path << ": " << std::strerror(errno);
    close(fd);
    EntryState state = StateOf(path);
    unlink(path.c_str());
    state.nUid = self.nUid;
    state.nGid = self.nGid;
    return state;
}

std::string InFolder(const std::string& sTarget, const fs::path& folder) {
    return sTarget.starts_with('@') ? folder.string() + sTarget.substr(1) : sTarget;
}

// The tool and what it reads, where an unprivileged user can run it, whatever the permissions
// of the build folder: the program, and the leak checker's suppressions in a sanitizer build.
class CToolCopy {
public:
    CToolCopy() {
        fs::permissions(m_folder.Path(), fs::perms(0755));
        fs::copy_file(SAUTELON_TOUR_PATH, Program());
        const char* szOptions = std::getenv("LSAN_OPTIONS");
        m_sLeakOptions = szOptions ? szOptions : "";
        std::string sOptions = m_sLeakOptions;
        const std::string sKey = "suppressions=";
        if (const std::size_t nStart = sOptions.find(sKey); nStart != std::string::npos) {
            const std::size_t nPath = nStart + sKey.size();
            const std::size_t nLength = sOptions.find(':', nPath) - nPath;
            const fs::path copy = m_folder.Path() / "lsan.supp";
            fs::copy_file(sOptions.substr(nPath, nLength), copy);
            sOptions.replace(nPath, nLength, copy.string());
            setenv("LSAN_OPTIONS", sOptions.c_str(), 1);
        }
    }
    CToolCopy(const CToolCopy&) = delete;
    CToolCopy& operator=(const CToolCopy&) = delete;
    ~CToolCopy() { setenv("LSAN_OPTIONS", m_sLeakOptions.c_str(), 1); }
    std::string Program() const { return m_folder.Path() / "sautelon-tour"; }

private:
    CTempFolder m_folder;
    std::string m_sLeakOptions;
};

// A ramfs, which has neither access lists nor extended attributes, mounted over a temporary folder
// in a mount namespace of this process's own (so that no one else sees it), for the time of the
// scope. Needs root; Problem() says why it could not be made.
class CPlainFileSystem {
public:
    CPlainFileSystem() {
        if (unshare(CLONE_NEWNS) != 0) {
            m_sProblem = std::string("no mount namespace: ") + std::strerror(errno);
        } else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            m_sProblem = std::string("mounts cannot be made private: ") + std::strerror(errno);
        } else if (mount("sautelon-test", m_mountPoint.Path().c_str(), "ramfs", 0, "mode=0777") !=
                   0) {
            m_sProblem = std::string("ramfs cannot be mounted: ") + std::strerror(errno);
        } else {
            m_bMounted = true;
        }
    }
    CPlainFileSystem(const CPlainFileSystem&) = delete;
    CPlainFileSystem& operator=(const CPlainFileSystem&) = delete;
    ~CPlainFileSystem() {
        if (m_bMounted) {
            EXPECT_EQ(umount2(m_mountPoint.Path().c_str(), MNT_DETACH), 0) << std::strerror(errno);
        }
    }
    const std::string& Problem() const { return m_sProblem; }
    const fs::path& Path() const { return m_mountPoint.Path(); }

private:
    CTempFolder m_mountPoint;
    bool m_bMounted = false;
    std::string m_sProblem;
};

// Where the cases of a table run, and as whom.
struct TableRun {
    Identity self;
    Identity other;
    bool bPrivileged;
    fs::path parent = fs::temp_directory_path();  // the case folders are made here
    bool bAccessLists = true;                     // the parent's file system has them
};

std::vector<TargetCase> AllCases() {
    std::vector<TargetCase> cases(std::begin(kCases), std::end(kCases));
    cases.insert(cases.end(), std::begin(kAccessListCases), std::end(kAccessListCases));
    cases.push_back(kWriteOnlyWithAttributes);
    return cases;
}

// On a file system without attributes there is nothing to read, so nothing to refuse.
std::vector<TargetCase> CasesWithoutAccessLists() {
    std::vector<TargetCase> cases(std::begin(kAccessListCases), std::end(kAccessListCases));
    TargetCase writeOnly = kWriteOnlyWithAttributes;
    writeOnly.nExitUnprivileged = 0;
    cases.push_back(writeOnly);
    return cases;
}

void RunTable(const TableRun& table, const std::vector<TargetCase>& cases) {
    const Identity self = table.self;
    const bool bPrivileged = table.bPrivileged;
    const CToolCopy tool;
    const std::string_view aOptions[] = {"--png", "--svg"};
    std::map<std::string_view, std::string> pictures;
    for (std::string_view sOption : aOptions) {
        pictures[sOption] = RunTool({std::string(sOption), "-", "--size", "256", "h8"}).sOut;
        ASSERT_FALSE(pictures[sOption].empty());
    }
    int nCase = 0;
    for (const TargetCase& c : cases) {
        const std::string_view sOption = aOptions[nCase++ % 2];
        const std::string sWhat = std::string(c.sWhat) + " (" + std::string(sOption) + ")";
        const CTempFolder folder(table.parent);
        fs::permissions(folder.Path(), fs::perms(0777));  // open to the unprivileged user
        const Scene scene{folder.Path(), self, table.other, table.bAccessLists};
        const std::unique_ptr<CStreamReader> reader = c.pfnMake(scene);
        const std::map<std::string, EntryState> before = Snapshot(folder.Path());

        RunOptions options;
        options.eOut = c.eOut;
        options.nFileSizeLimit = c.nFileSizeLimit;
        options.sProgram = tool.Program();
        if (self.nUid != geteuid()) {
            options.as = self;
        }
        const ToolRun run = RunTool(
            {std::string(sOption), InFolder(c.sTarget, folder.Path()), "--size", "256", "h8"},
            options);
        const int nExpected = bPrivileged ? c.nExitAsRoot : c.nExitUnprivileged;
        const std::string& sPicture = pictures[sOption];
        EXPECT_EQ(run.nExitCode, nExpected) << sWhat << ": " << run.sErr;
        EXPECT_EQ(run.sOut, "") << sWhat;
        std::map<std::string, EntryState> expected = before;
        if (nExpected == 0) {
            EXPECT_EQ(run.sErr, "") << sWhat;
            if (!c.sWritten.empty()) {
                auto [it, bNew] =
                    expected.try_emplace(c.sWritten, PlainNewFile(folder.Path(), self));
                it->second.sContent = sPicture;
            }
        } else {
            EXPECT_EQ(run.sErr.rfind("sautelon-tour: cannot write '", 0), 0u)
                << sWhat << ": " << run.sErr;
            EXPECT_NE(run.sErr.find(c.sWhy), std::string::npos) << sWhat << ": " << run.sErr;
            EXPECT_EQ(run.sErr.find('\n'), run.sErr.size() - 1) << sWhat << ": " << run.sErr;
        }
        EXPECT_EQ(Snapshot(folder.Path()), expected) << sWhat;
        if (reader) {
            EXPECT_EQ(reader->Stop(), nExpected == 0 ? sPicture : "") << sWhat;
        }
    }
}

TableRun AsUnprivilegedUser() {
    if (geteuid() == 0) {
        return {kNobody, kRoot, false};
    }
    return {{geteuid(), getegid()}, kRoot, false};
}

TEST(OutputTarget, EachKindOfTargetAsRoot) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root: the table runs as the unprivileged user only";
    }
    RunTable({kRoot, kNobody, true}, AllCases());
}

TEST(OutputTarget, EachKindOfTargetAsAnUnprivilegedUser) {
    RunTable(AsUnprivilegedUser(), AllCases());
}

// Mounting needs root; the tool then runs as root and as the unprivileged user.
TEST(OutputTarget, AccessListsAndAttributesOnAFileSystemWithoutThem) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a file system without access lists";
    }
    const CPlainFileSystem plain;
    if (!plain.Problem().empty()) {
        GTEST_SKIP() << plain.Problem();
    }
    for (TableRun table : {TableRun{kRoot, kNobody, true}, AsUnprivilegedUser()}) {
        table.parent = plain.Path();
        table.bAccessLists = false;
        RunTable(table, CasesWithoutAccessLists());
    }
}

}  // namespace
