#include "tools/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <utility>

#include "platform/text/escaped_text.h"
#include "tools/kept_attributes.h"

namespace {

using platform::text::quoted;

// Short, so that it fits in any folder where the target's own name fits.
constexpr std::string_view kTemporaryName = ".sautelon-tour-XXXXXX";
// Random temporary names tried before giving up, should each of them exist.
constexpr int kTemporaryNameTries = 100;

std::string Refused(const std::string& sPath, std::string_view sWhy) {
    return "cannot write " + quoted(sPath) + ": " + std::string(sWhy);
}

std::string Failed(const std::string& sPath, int nError) {
    return Refused(sPath, std::strerror(nError));
}

// An open file descriptor, closed at the end of the scope unless Close was called.
class CDescriptor {
public:
    explicit CDescriptor(int fd) : m_fd(fd) {}
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    ~CDescriptor() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    int Get() const { return m_fd; }
    // The result of close(2): 0, or -1 with errno set.
    int Close() { return close(std::exchange(m_fd, -1)); }

private:
    int m_fd;
};

// 0, or the errno of the first failed write.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t nWritten = write(fd, bytes.data(), bytes.size());
        if (nWritten < 0 && errno != EINTR) {
            return errno;
        }
        bytes.remove_prefix(nWritten < 0 ? 0 : static_cast<std::size_t>(nWritten));
    }
    return 0;
}

std::string FolderOf(const std::string& sPath) {
    const std::size_t nSlash = sPath.rfind('/');
    if (nSlash == std::string::npos) {
        return ".";
    }
    return nSlash == 0 ? "/" : sPath.substr(0, nSlash);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Where the bytes go and how.
struct Target {
    enum class Kind { kNew, kRegular, kStream };
    Kind eKind;
    std::string sPath;               // a link's end for a regular file behind a link
    std::optional<struct stat> old;  // the file that is replaced
    KeptAttributes kept;             // what the replacement keeps of the old file's attributes
};

// A new file gets the permissions that the umask, or the folder's default access list, leaves of
// 0666, from the kernel; a replacement is open to its owner alone until it has the old file's.
mode_t CreationMode(const Target& target) {
    return target.old ? 0600 : 0666;
}

// A target, or the problem that makes it refused.
struct TargetOrProblem {
    std::optional<Target> target;
    std::string sProblem;
};

TargetOrProblem ByType(const std::string& sPath, const std::string& sWritePath,
                       const struct stat& st) {
    if (S_ISREG(st.st_mode)) {
        return {Target{Target::Kind::kRegular, sWritePath, st, {}}, {}};
    }
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
        return {Target{Target::Kind::kStream, sPath, {}, {}}, {}};
    }
    if (S_ISDIR(st.st_mode)) {
        return {{}, Refused(sPath, "it is a folder")};
    }
    if (S_ISSOCK(st.st_mode)) {
        return {{}, Refused(sPath, "it is a socket")};
    }
    if (S_ISBLK(st.st_mode)) {
        return {{}, Refused(sPath, "it is a block device")};
    }
    return {{}, Refused(sPath, "it is not a file, a FIFO or a character device")};
}

// A symbolic link: a FIFO or a device is written through the link; a regular file is replaced
// under its own name, which must lead to the very file that the link leads to (not so for the
// links of /proc/self/fd to a pipe or a deleted file).
TargetOrProblem ThroughLink(const std::string& sPath) {
    struct stat st {};
    if (stat(sPath.c_str(), &st) != 0) {
        return {{},
                errno == ENOENT ? Refused(sPath, "it is a symbolic link that leads nowhere")
                                : Failed(sPath, errno)};
    }
    if (!S_ISREG(st.st_mode)) {
        return ByType(sPath, sPath, st);
    }
    const std::unique_ptr<char, decltype(&std::free)> szEnd(realpath(sPath.c_str(), nullptr),
                                                            &std::free);
    struct stat end {};
    if (!szEnd || lstat(szEnd.get(), &end) != 0 || !S_ISREG(end.st_mode) || !SameFile(st, end)) {
        return {{}, Refused(sPath, "the file that the link leads to has no name of its own")};
    }
    return ByType(sPath, szEnd.get(), st);
}

TargetOrProblem FindTarget(const std::string& sPath) {
    struct stat st {};
    if (lstat(sPath.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            return {Target{Target::Kind::kNew, sPath, {}, {}}, {}};
        }
        return {{}, Failed(sPath, errno)};
    }
    return S_ISLNK(st.st_mode) ? ThroughLink(sPath) : ByType(sPath, sPath, st);
}

std::string WriteStream(const std::string& sPath, std::string_view bytes) {
    CDescriptor fd(open(sPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || fstat(fd.Get(), &st) != 0) {
        return Failed(sPath, errno);
    }
    if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode)) {
        return Refused(sPath, "it changed while it was opened");
    }
    if (const int nError = WriteAll(fd.Get(), bytes)) {
        return Failed(sPath, nError);
    }
    return fd.Close() == 0 ? std::string() : Failed(sPath, errno);
}

// Gives a replacement the old file's user attributes, owner, group, access list and
// permissions, in that order: the attributes while the file is still its writer's alone, the
// permissions after fchown, which clears the set-user-id and set-group-id bits. The problem, or
// nothing.
std::string KeepOldFile(int fd, const Target& target) {
    if (std::string sProblem = SetUserAttributes(fd, target.kept); !sProblem.empty()) {
        return Refused(target.sPath, sProblem);
    }
    struct stat mine {};
    if (fstat(fd, &mine) != 0) {
        return Failed(target.sPath, errno);
    }
    if ((mine.st_uid != target.old->st_uid || mine.st_gid != target.old->st_gid) &&
        fchown(fd, target.old->st_uid, target.old->st_gid) != 0) {
        return Refused(target.sPath, "its owner or group cannot be kept by a new file (" +
                                         std::string(std::strerror(errno)) + ")");
    }
    if (std::string sProblem = SetAccessList(fd, target.kept); !sProblem.empty()) {
        return Refused(target.sPath, sProblem);
    }
    return fchmod(fd, target.old->st_mode & 07777) == 0 ? std::string()
                                                        : Failed(target.sPath, errno);
}

// Gives the new file fd its content and, for a replacement, what it keeps of the old file, and
// makes it durable; the problem, or nothing.
std::string Fill(int fd, std::string_view bytes, const Target& target) {
    if (const int nError = WriteAll(fd, bytes)) {
        return Failed(target.sPath, nError);
    }
    if (target.old) {
        if (std::string sProblem = KeepOldFile(fd, target); !sProblem.empty()) {
            return sProblem;
        }
    }
    return fsync(fd) == 0 ? std::string() : Failed(target.sPath, errno);
}

// Links the open unnamed file fd in under sName, which must not exist; false, with errno set,
// on failure. Linking through /proc needs no privilege, unlike AT_EMPTY_PATH.
bool LinkIn(int fd, const std::string& sName) {
    const std::string sSelf = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, sSelf.c_str(), AT_FDCWD, sName.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Renames the file sTemporary over the target; sTemporary is removed on failure.
std::string RenameOver(const std::string& sTemporary, const Target& target) {
    if (rename(sTemporary.c_str(), target.sPath.c_str()) != 0) {
        std::string sProblem = Failed(target.sPath, errno);
        unlink(sTemporary.c_str());
        return sProblem;
    }
    return {};
}

// kTemporaryName in the target's folder with its X's replaced at random.
std::string RandomTemporaryName(const Target& target) {
    static std::mt19937 random{std::random_device()()};
    constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string sName(kTemporaryName);
    for (char& c : sName) {
        if (c == 'X') {
            c = kLetters[std::uniform_int_distribution<std::size_t>(0,
                                                                    kLetters.size() - 1)(random)];
        }
    }
    return FolderOf(target.sPath) + "/" + sName;
}

// Written under no name, then linked in: under the target's name when it is new; else under a
// short temporary name, only for the moment of the rename over the old file. Nothing when the
// file system cannot make unnamed files, so that a named temporary file is used instead.
std::optional<std::string> WriteUnnamed(const Target& target, std::string_view bytes) {
    CDescriptor fd(open(FolderOf(target.sPath).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                        CreationMode(target)));
    if (fd.Get() < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
            return std::nullopt;
        }
        return Failed(target.sPath, errno);
    }
    if (std::string sProblem = Fill(fd.Get(), bytes, target); !sProblem.empty()) {
        return sProblem;
    }
    if (!target.old) {
        return LinkIn(fd.Get(), target.sPath) ? std::string() : Failed(target.sPath, errno);
    }
    for (int nTry = 0; nTry < kTemporaryNameTries; ++nTry) {
        const std::string sTemporary = RandomTemporaryName(target);
        if (LinkIn(fd.Get(), sTemporary)) {
            return RenameOver(sTemporary, target);
        }
        if (errno != EEXIST) {
            return Failed(target.sPath, errno);
        }
    }
    return Failed(target.sPath, EEXIST);
}

// Written under a short temporary name in the target's folder and renamed over the target.
std::string WriteNamed(const Target& target, std::string_view bytes) {
    std::string sTemporary;
    int nCreated = -1;
    for (int nTry = 0; nTry < kTemporaryNameTries && nCreated < 0; ++nTry) {
        sTemporary = RandomTemporaryName(target);
        nCreated =
            open(sTemporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, CreationMode(target));
        if (nCreated < 0 && errno != EEXIST) {
            return Failed(target.sPath, errno);
        }
    }
    if (nCreated < 0) {
        return Failed(target.sPath, EEXIST);
    }
    CDescriptor fd(nCreated);
    std::string sProblem = Fill(fd.Get(), bytes, target);
    if (sProblem.empty() && fd.Close() != 0) {
        sProblem = Failed(target.sPath, errno);
    }
    if (!sProblem.empty()) {
        unlink(sTemporary.c_str());
        return sProblem;
    }
    return RenameOver(sTemporary, target);
}

bool UnnamedFilesUsable(TemporaryFile eTemporary) {
    return eTemporary == TemporaryFile::kUnnamedWherePossible && access("/proc/self/fd", X_OK) == 0;
}

}  // namespace

std::string WriteOutput(const std::string& sPath, std::string_view bytes, std::ostream& out,
                        TemporaryFile eTemporary) {
    if (sPath == "-") {
        // Checked with the rest of the standard output when the program ends.
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return {};
    }
    const TargetOrProblem found = FindTarget(sPath);
    if (!found.target) {
        return found.sProblem;
    }
    Target target = *found.target;
    if (target.eKind == Target::Kind::kStream) {
        return WriteStream(target.sPath, bytes);
    }
    if (target.old) {
        if (access(target.sPath.c_str(), W_OK) != 0) {
            return Failed(target.sPath, errno);
        }
        KeptAttributesOrProblem kept = ReadKeptAttributes(target.sPath);
        if (!kept.sProblem.empty()) {
            return Refused(target.sPath, kept.sProblem);
        }
        target.kept = std::move(kept.attributes);
    }
    if (UnnamedFilesUsable(eTemporary)) {
        if (std::optional<std::string> sProblem = WriteUnnamed(target, bytes)) {
            return *sProblem;
        }
    }
    return WriteNamed(target, bytes);
}
