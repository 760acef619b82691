// Starts a Windows program with arguments given in UTF-8, as a user's shell would, with its
// standard output and error in files, and waits for it.
#pragma once

#include <string>
#include <vector>

// The argument quoted so that CommandLineToArgvW gives it back as it is.
std::wstring QuotedArgument(const std::wstring& sArg);

// The program's exit code, or kNotStarted.
inline constexpr unsigned long kNotStarted = 0xFFFFFFFFuL;
// With these handles as its standard output and error (either may be null: none).
unsigned long RunWithHandles(const std::wstring& sProgram, const std::vector<std::string>& args,
                             void* hOut, void* hErr);
unsigned long RunToFiles(const std::wstring& sProgram, const std::vector<std::string>& args,
                         const std::wstring& sOutPath, const std::wstring& sErrPath);

// The file's bytes (empty when it cannot be read).
std::string ReadWholeFile(const std::wstring& sPath);
