#include "tools/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string CannotWrite(const std::string& sPath) {
    return "cannot write '" + sPath + "': " + std::strerror(errno);
}

std::string WriteStream(std::string_view bytes, std::ostream& out) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return out ? std::string() : "cannot write the standard output";
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t nWritten = write(fd, bytes.data(), bytes.size());
        if (nWritten < 0 && errno != EINTR) {
            return false;
        }
        bytes.remove_prefix(nWritten < 0 ? 0 : static_cast<std::size_t>(nWritten));
    }
    return true;
}

mode_t CreationMode() {
    const mode_t nMask = umask(0);
    umask(nMask);
    return 0666 & ~nMask;
}

// Fills the open temporary file fd and closes it; false, with errno set, on the first failure.
bool FillAndClose(int fd, std::string_view bytes) {
    if (!WriteAll(fd, bytes) || fchmod(fd, CreationMode()) != 0) {
        const int nError = errno;
        close(fd);
        errno = nError;
        return false;
    }
    return close(fd) == 0;
}

}  // namespace

std::string WriteOutput(const std::string& sPath, std::string_view bytes, std::ostream& out) {
    if (sPath == "-") {
        return WriteStream(bytes, out);
    }
    std::string sTemporary = sPath + ".XXXXXX";
    const int fd = mkstemp(sTemporary.data());
    if (fd < 0) {
        return CannotWrite(sPath);
    }
    if (!FillAndClose(fd, bytes) || std::rename(sTemporary.c_str(), sPath.c_str()) != 0) {
        std::string sProblem = CannotWrite(sPath);
        std::remove(sTemporary.c_str());
        return sProblem;
    }
    return {};
}
