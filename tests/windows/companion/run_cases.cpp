// Runs sautelon-tour.exe once for each case of a case file and keeps what each run gave, for
// the comparison with the Linux build (companion_compare_test.cpp).
// Usage: companion_cases TOOL CASES OUTDIR
// Each line of CASES is a case: its name, then its arguments, separated by tabs; an argument's
// leading "@" stands for the folder OUTDIR\NAME, made for the case. The run leaves its exit code,
// standard output and standard error in OUTDIR\NAME.status, NAME.out and NAME.err.
#include <windows.h>
// After <windows.h>, whose types it uses.
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/windows/companion/tool_process.h"
#include "tools/windows/wide_text.h"

namespace {

std::vector<std::string> Fields(const std::string& sLine) {
    std::vector<std::string> fields;
    std::size_t nStart = 0;
    for (std::size_t nTab = sLine.find('\t'); nTab != std::string::npos;
         nTab = sLine.find('\t', nStart)) {
        fields.push_back(sLine.substr(nStart, nTab - nStart));
        nStart = nTab + 1;
    }
    fields.push_back(sLine.substr(nStart));
    return fields;
}

// Runs one case; false when the tool could not be started.
bool RunCase(const std::wstring& sTool, const std::wstring& sOutDir,
             std::vector<std::string> fields) {
    const std::wstring sBase = sOutDir + L"\\" + WideFromUtf8(fields.front()).value_or(L"?");
    std::filesystem::create_directories(sBase);
    std::vector<std::string> args(fields.begin() + 1, fields.end());
    for (std::string& sArg : args) {
        if (sArg.starts_with('@')) {
            sArg = Utf8FromWide(sBase) + sArg.substr(1);
        }
    }
    const unsigned long nExitCode = RunToFiles(sTool, args, sBase + L".out", sBase + L".err");
    std::ofstream(std::filesystem::path(sBase + L".status"), std::ios::binary) << nExitCode << '\n';
    return nExitCode != kNotStarted;
}

}  // namespace

int main() {
    int nCount = 0;
    wchar_t** ppArgs = CommandLineToArgvW(GetCommandLineW(), &nCount);
    if (ppArgs == nullptr || nCount != 4) {
        std::fputs("usage: companion_cases TOOL CASES OUTDIR\n", stderr);
        return 2;
    }
    const std::wstring sTool = ppArgs[1];
    std::ifstream cases{std::filesystem::path(ppArgs[2])};
    const std::wstring sOutDir = ppArgs[3];
    LocalFree(static_cast<HLOCAL>(ppArgs));
    int nFailed = 0;
    int nRun = 0;
    for (std::string sLine; std::getline(cases, sLine);) {
        if (!sLine.empty() && !RunCase(sTool, sOutDir, Fields(sLine))) {
            ++nFailed;
        }
        nRun += sLine.empty() ? 0 : 1;
    }
    std::printf("companion_cases: %d cases run, %d not started\n", nRun, nFailed);
    return nRun > 0 && nFailed == 0 ? 0 : 1;
}
