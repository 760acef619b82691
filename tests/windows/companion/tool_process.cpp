/*
 * Joins a program and its arguments into one command line, starts the process and blocks until it
 * ends. RunToFiles opens the two output files and hands them to RunWithHandles, which does the
 * quoting, the start and the wait. The child gets its standard handles by inheritance, so they
 * must be inheritable and stay open until the process has been created.
 */
#include "tests/windows/companion/tool_process.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "tools/windows/wide_text.h"

namespace {

struct HandleClose {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleClose>;

// A file that the child inherits as one of its standard handles.
Handle Inheritable(const std::wstring& sPath, DWORD nAccess, DWORD nCreation) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE h = CreateFileW(sPath.c_str(), nAccess, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherit, nCreation, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW signals failure with INVALID_HANDLE_VALUE, which a unique_ptr would hold as if
    // it were open; as null, it fails the test in RunToFiles.
    return Handle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

}  // namespace

std::wstring QuotedArgument(const std::wstring& sArg) {
    // An empty argument is quoted too, or it would vanish from the command line.
    if (!sArg.empty() && sArg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return sArg;
    }
    std::wstring sQuoted = L"\"";
    // Backslashes are held back until the next character shows whether to double them: a\"b has
    // one before its quote, so three are written and the result is "a\\\"b".
    std::size_t nBackslashes = 0;
    for (const wchar_t c : sArg) {
        if (c == L'\\') {
            ++nBackslashes;
            continue;
        }
        // Backslashes are literal except before a quote, which they (doubled) and it escape.
        sQuoted.append(c == L'"' ? 2 * nBackslashes + 1 : nBackslashes, L'\\');
        sQuoted += c;
        nBackslashes = 0;
    }
    // The closing quote comes next, so trailing backslashes are doubled or they would escape it.
    sQuoted.append(2 * nBackslashes, L'\\');
    return sQuoted + L"\"";
}

unsigned long RunWithHandles(const std::wstring& sProgram, const std::vector<std::string>& args,
                             void* hOut, void* hErr) {
    std::wstring sCommandLine = QuotedArgument(sProgram);
    for (const std::string& sArg : args) {
        sCommandLine += L" " + QuotedArgument(WideFromUtf8(sArg).value_or(L"?"));
    }
    const Handle in = Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = hOut;
    startup.hStdError = hErr;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the mutable buffer.
    if (!CreateProcessW(sProgram.c_str(), sCommandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return kNotStarted;
    }
    const Handle thread(process.hThread);
    const Handle child(process.hProcess);
    WaitForSingleObject(child.get(), INFINITE);
    DWORD nExitCode = kNotStarted;
    GetExitCodeProcess(child.get(), &nExitCode);
    return nExitCode;
}

unsigned long RunToFiles(const std::wstring& sProgram, const std::vector<std::string>& args,
                         const std::wstring& sOutPath, const std::wstring& sErrPath) {
    const Handle out = Inheritable(sOutPath, GENERIC_WRITE, CREATE_ALWAYS);
    const Handle err = Inheritable(sErrPath, GENERIC_WRITE, CREATE_ALWAYS);
    if (!out || !err) {
        return kNotStarted;
    }
    return RunWithHandles(sProgram, args, out.get(), err.get());
}

std::string ReadWholeFile(const std::wstring& sPath) {
    std::ifstream in(std::filesystem::path(sPath), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
