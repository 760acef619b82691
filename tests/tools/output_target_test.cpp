// What `--png FILE` and `--svg FILE` do to each kind of thing that FILE may name, run as root
// and as an unprivileged user: what may be replaced is replaced whole, a stream is written in
// place, anything else is refused and left as it was, and nothing else is ever left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
    Identity self;   // runs the tool
    Identity other;  // someone else
};

void Check(bool bDone, std::string_view sWhat) {
    ASSERT_TRUE(bDone) << sWhat << ": " << std::strerror(errno);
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
// clang-format on

// What a test can see of an entry of the folder.
struct EntryState {
    fs::file_type eType;
    mode_t nMode;
    uid_t nUid;
    gid_t nGid;
    std::string sContent;  // of a regular file; a link's target for a link
    bool operator==(const EntryState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const EntryState& e) {
    return os << "type " << int(e.eType) << " mode " << std::oct << e.nMode << std::dec << " owner "
              << e.nUid << ":" << e.nGid << " " << e.sContent.size() << " bytes";
}

std::map<std::string, EntryState> Snapshot(const fs::path& folder) {
    std::map<std::string, EntryState> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat st {};
        lstat(entry.path().c_str(), &st);
        const fs::file_type eType = entry.symlink_status().type();
        const std::string sContent = eType == fs::file_type::regular ? ReadFile(entry.path())
                                     : eType == fs::file_type::symlink
                                         ? fs::read_symlink(entry.path()).string()
                                         : std::string();
        entries[entry.path().lexically_relative(folder).string()] = {
            eType, st.st_mode & 07777, st.st_uid, st.st_gid, sContent};
    }
    return entries;
}

mode_t CreationMode() {
    const mode_t nMask = umask(0);
    umask(nMask);
    return 0666 & ~nMask;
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

void RunTable(Identity self, Identity other, bool bPrivileged) {
    const CToolCopy tool;
    const std::string_view aOptions[] = {"--png", "--svg"};
    std::map<std::string_view, std::string> pictures;
    for (std::string_view sOption : aOptions) {
        pictures[sOption] = RunTool({std::string(sOption), "-", "--size", "256", "h8"}).sOut;
        ASSERT_FALSE(pictures[sOption].empty());
    }
    int nCase = 0;
    for (const TargetCase& c : kCases) {
        const std::string_view sOption = aOptions[nCase++ % 2];
        const std::string sWhat = std::string(c.sWhat) + " (" + std::string(sOption) + ")";
        const CTempFolder folder;
        fs::permissions(folder.Path(), fs::perms(0777));  // open to the unprivileged user
        const Scene scene{folder.Path(), self, other};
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
                auto [it, bNew] = expected.try_emplace(
                    c.sWritten,
                    EntryState{fs::file_type::regular, CreationMode(), self.nUid, self.nGid, ""});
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

TEST(OutputTarget, EachKindOfTargetAsRoot) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root: the table runs as the unprivileged user only";
    }
    RunTable(kRoot, kNobody, true);
}

TEST(OutputTarget, EachKindOfTargetAsAnUnprivilegedUser) {
    if (geteuid() == 0) {
        RunTable(kNobody, kRoot, false);
    } else {
        RunTable({geteuid(), getegid()}, kRoot, false);
    }
}

}  // namespace
