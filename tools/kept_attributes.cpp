/*
 * Carries a file's access list and user attributes over to its replacement in two stages: they are
 * read by path into a KeptAttributes, then set on the new file's open descriptor. A failure comes
 * back as a short phrase with the system's error text, and an empty string means success. The two
 * setters are separate calls, between which KeepOldFile changes the owner.
 */
#include "tools/kept_attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>

#include "platform/text/escaped_text.h"

namespace {

using platform::text::quoted;

constexpr std::string_view kAccessList = "system.posix_acl_access";
constexpr std::string_view kUserPrefix = "user.";

// ENOTSUP is the same number on Linux.
bool Unsupported(int nError) {
    return nError == EOPNOTSUPP;
}

std::string Because(std::string_view sWhat, int nError) {
    return std::string(sWhat) + " (" + std::strerror(nError) + ")";
}

// Calls read(buffer, size) until the buffer is large enough for what it reads, which may grow
// meanwhile; the bytes and 0, or nothing and the errno.
template <typename Read>
std::pair<std::string, int> ReadGrowing(Read read) {
    // A size of 0 asks only for the length. If the data grows before the second call, that call
    // fails with ERANGE and the length is asked for again; other errors end the loop.
    for (;;) {
        const ssize_t nNeeded = read(nullptr, 0);
        if (nNeeded < 0) {
            return {{}, errno};
        }
        std::string sBytes(static_cast<std::size_t>(nNeeded), '\0');
        const ssize_t nRead = read(sBytes.data(), sBytes.size());
        if (nRead >= 0) {
            sBytes.resize(static_cast<std::size_t>(nRead));
            return {sBytes, 0};
        }
        if (errno != ERANGE) {
            return {{}, errno};
        }
    }
}

}  // namespace

KeptAttributesOrProblem ReadKeptAttributes(const std::string& sPath) {
    const char* szPath = sPath.c_str();
    auto [sNames, nError] = ReadGrowing(
        [&](char* pBuffer, std::size_t nSize) { return listxattr(szPath, pBuffer, nSize); });
    if (nError != 0) {
        // Where attributes are unsupported the problem stays empty, so the caller goes on with
        // nothing to keep.
        return {{},
                Unsupported(nError) ? std::string()
                                    : Because("its extended attributes cannot be listed", nError)};
    }
    KeptAttributes attributes;
    // The list holds names that each end in a zero byte: after "user.a", 6 characters from
    // position 0, the next name starts at 7.
    for (std::size_t nStart = 0; nStart < sNames.size();) {
        const std::string sName = sNames.c_str() + nStart;
        nStart += sName.size() + 1;
        const bool bUser = sName.starts_with(kUserPrefix);
        if (!bUser && sName != kAccessList) {
            continue;
        }
        auto [sValue, nValueError] = ReadGrowing([&](char* pBuffer, std::size_t nSize) {
            return getxattr(szPath, sName.c_str(), pBuffer, nSize);
        });
        if (nValueError == ENODATA) {  // removed since it was listed
            continue;
        }
        if (nValueError != 0) {
            return {{},
                    Because("its extended attribute " + quoted(sName) + " cannot be read",
                            nValueError)};
        }
        if (bUser) {
            attributes.userAttributes.emplace_back(sName, std::move(sValue));
        } else {
            attributes.sAccessList = std::move(sValue);
        }
    }
    return {attributes, {}};
}

std::string SetUserAttributes(int fd, const KeptAttributes& attributes) {
    for (const auto& [sName, sValue] : attributes.userAttributes) {
        // Stops at the first failure; the attributes set before it stay on fd.
        if (fsetxattr(fd, sName.c_str(), sValue.data(), sValue.size(), 0) != 0) {
            return Because(
                "its extended attribute " + quoted(sName) + " cannot be kept by a new file", errno);
        }
    }
    return {};
}

std::string SetAccessList(int fd, const KeptAttributes& attributes) {
    const std::string sName(kAccessList);
    if (attributes.sAccessList.empty()) {
        // ENODATA means that no list was inherited, and an unsupported attribute that none could
        // be, so both count as success.
        if (fremovexattr(fd, sName.c_str()) != 0 && errno != ENODATA && !Unsupported(errno)) {
            return Because("the access list that its folder gives a new file cannot be removed",
                           errno);
        }
        return {};
    }
    const std::string& sList = attributes.sAccessList;
    if (fsetxattr(fd, sName.c_str(), sList.data(), sList.size(), 0) != 0) {
        return Because("its access list cannot be kept by a new file", errno);
    }
    return {};
}
