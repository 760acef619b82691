// Files written as Windows programs write them: the new content goes to a file beside the
// target, which then takes the target's place, by ReplaceFileW over an existing file (which
// keeps the old file's access list, attributes and streams) or by MoveFileExW for a new one.
// Refused: device names, folders, read-only files, files that another program holds open
// without sharing, and what this user may not write.
#include "tools/output_file.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "platform/text/escaped_text.h"
#include "tools/windows/system_error.h"
#include "tools/windows/wide_text.h"

namespace {

using platform::text::quoted;

// Short, so that it fits in any folder where the target's own name fits.
constexpr std::wstring_view kTemporaryName = L".sautelon-tour-XXXXXX";
// Random temporary names tried before giving up, should each of them exist.
constexpr int kTemporaryNameTries = 100;
// The names that Windows gives to devices in every folder, whatever their extension.
constexpr std::array<std::wstring_view, 6> kDeviceNames = {L"CON", L"PRN",    L"AUX",
                                                           L"NUL", L"CONIN$", L"CONOUT$"};
constexpr std::array<std::wstring_view, 2> kNumberedDeviceNames = {L"COM", L"LPT"};

std::string Refused(const std::string& sPath, std::string_view sWhy) {
    return "cannot write " + quoted(sPath) + ": " + std::string(sWhy);
}

std::string Failed(const std::string& sPath, DWORD nError) {
    return Refused(sPath, SystemErrorText(nError));
}

struct HandleClose {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleClose>;

Handle Owned(HANDLE h) {
    return Handle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

// Where the last part of the path begins: after its last separator or its drive's colon.
std::size_t NameStart(std::wstring_view sPath) {
    const std::size_t nLast = sPath.find_last_of(L"\\/:");
    return nLast == std::wstring_view::npos ? 0 : nLast + 1;
}

std::wstring Upper(std::wstring_view sText) {
    std::wstring sUpper(sText);
    std::transform(sUpper.begin(), sUpper.end(), sUpper.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    return sUpper;
}

// CON, NUL, COM1 and the like, also with an extension ("nul.png") or trailing spaces.
bool IsDeviceName(std::wstring_view sPath) {
    std::wstring_view sName = sPath.substr(NameStart(sPath));
    sName = sName.substr(0, sName.find(L'.'));
    sName = sName.substr(0, sName.find_last_not_of(L' ') + 1);
    const std::wstring sUpper = Upper(sName);
    if (std::find(kDeviceNames.begin(), kDeviceNames.end(), sUpper) != kDeviceNames.end()) {
        return true;
    }
    return sUpper.size() == 4 && L'1' <= sUpper[3] && sUpper[3] <= L'9' &&
           std::find(kNumberedDeviceNames.begin(), kNumberedDeviceNames.end(),
                     std::wstring_view(sUpper).substr(0, 3)) != kNumberedDeviceNames.end();
}

// The target as it is now: nothing, or a file that this program may replace; else the problem.
struct TargetOrProblem {
    bool bExists = false;
    std::string sProblem;
};

TargetOrProblem FindTarget(const std::string& sPath, const std::wstring& sWide) {
    if (IsDeviceName(sWide)) {
        return {false, Refused(sPath, "it is a device")};
    }
    const DWORD nAttributes = GetFileAttributesW(sWide.c_str());
    if (nAttributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD nError = GetLastError();
        return {false, nError == ERROR_FILE_NOT_FOUND ? std::string() : Failed(sPath, nError)};
    }
    if (nAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        return {true, Refused(sPath, "it is a folder")};
    }
    if (nAttributes & FILE_ATTRIBUTE_READONLY) {
        return {true, Refused(sPath, "it is read-only")};
    }
    // Opened as ReplaceFileW will open it, so that a file locked by another program, or one
    // that this user may not write, is refused before anything is written.
    const Handle file = Owned(CreateFileW(sWide.c_str(), GENERIC_WRITE | DELETE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return {true, Failed(sPath, GetLastError())};
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return {true, Refused(sPath, "it is not a file")};
    }
    return {true, {}};
}

// kTemporaryName in the target's folder with its X's replaced at random.
std::wstring RandomTemporaryName(const std::wstring& sWide) {
    static std::mt19937 random{std::random_device()()};
    constexpr std::wstring_view kLetters =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring sName(kTemporaryName);
    for (wchar_t& c : sName) {
        if (c == L'X') {
            c = kLetters[std::uniform_int_distribution<std::size_t>(0,
                                                                    kLetters.size() - 1)(random)];
        }
    }
    return sWide.substr(0, NameStart(sWide)) + sName;
}

// 0, or the error of the first failed write.
DWORD WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD nPart = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD nWritten = 0;
        if (!WriteFile(file, bytes.data(), nPart, &nWritten, nullptr)) {
            return GetLastError();
        }
        bytes.remove_prefix(nWritten);
    }
    return 0;
}

// The new content, complete and flushed, under a new temporary name beside the target; the
// name, or the error.
struct TemporaryOrError {
    std::wstring sName;
    DWORD nError = 0;
};

TemporaryOrError WriteTemporary(const std::wstring& sWide, std::string_view bytes) {
    for (int nTry = 0; nTry < kTemporaryNameTries; ++nTry) {
        const std::wstring sTemporary = RandomTemporaryName(sWide);
        const Handle file = Owned(CreateFileW(sTemporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            const DWORD nError = GetLastError();
            if (nError == ERROR_FILE_EXISTS) {
                continue;
            }
            return {{}, nError};
        }
        DWORD nError = WriteAll(file.get(), bytes);
        if (nError == 0 && !FlushFileBuffers(file.get())) {
            nError = GetLastError();
        }
        if (nError != 0) {
            DeleteFileW(sTemporary.c_str());
        }
        return {sTemporary, nError};
    }
    return {{}, ERROR_FILE_EXISTS};
}

// Gives the replacement the old file's access list and attributes, which ReplaceFileW carries
// over on Windows but Wine's does not; 0, or the error.
DWORD KeepOldFile(const std::wstring& sTemporary, const std::wstring& sWide) {
    DWORD nSize = 0;
    GetFileSecurityW(sWide.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &nSize);
    std::vector<BYTE> descriptor(nSize);
    if (nSize == 0 || !GetFileSecurityW(sWide.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(),
                                        nSize, &nSize)) {
        return GetLastError();
    }
    SECURITY_DESCRIPTOR_CONTROL nControl = 0;
    DWORD nRevision = 0;
    GetSecurityDescriptorControl(descriptor.data(), &nControl, &nRevision);
    const SECURITY_INFORMATION nWhat =
        DACL_SECURITY_INFORMATION |
        ((nControl & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                        : UNPROTECTED_DACL_SECURITY_INFORMATION);
    const DWORD nAttributes = GetFileAttributesW(sWide.c_str());
    if (!SetFileSecurityW(sTemporary.c_str(), nWhat, descriptor.data()) ||
        nAttributes == INVALID_FILE_ATTRIBUTES ||
        !SetFileAttributesW(sTemporary.c_str(), nAttributes)) {
        return GetLastError();
    }
    return 0;
}

// The temporary file takes the target's place; on failure it is removed and the target is as
// it was.
DWORD PutInPlace(const std::wstring& sTemporary, const std::wstring& sWide, bool bExists) {
    DWORD nError = bExists ? KeepOldFile(sTemporary, sWide) : 0;
    if (nError == 0) {
        const BOOL bDone =
            bExists ? ReplaceFileW(sWide.c_str(), sTemporary.c_str(), nullptr,
                                   REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                    : MoveFileExW(sTemporary.c_str(), sWide.c_str(), MOVEFILE_WRITE_THROUGH);
        if (bDone) {
            return 0;
        }
        nError = GetLastError();
    }
    SetFileAttributesW(sTemporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(sTemporary.c_str());
    return nError;
}

}  // namespace

std::string WriteOutput(const std::string& sPath, std::string_view bytes, std::ostream& out,
                        TemporaryFile) {
    if (sPath == "-") {
        // Checked with the rest of the standard output when the program ends.
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return {};
    }
    const std::optional<std::wstring> sWide = WideFromUtf8(sPath);
    if (!sWide) {
        return Refused(sPath, "its name is not UTF-8");
    }
    const TargetOrProblem target = FindTarget(sPath, *sWide);
    if (!target.sProblem.empty()) {
        return target.sProblem;
    }
    const TemporaryOrError temporary = WriteTemporary(*sWide, bytes);
    if (temporary.nError != 0) {
        return Failed(sPath, temporary.nError);
    }
    const DWORD nError = PutInPlace(temporary.sName, *sWide, target.bExists);
    return nError == 0 ? std::string() : Failed(sPath, nError);
}
