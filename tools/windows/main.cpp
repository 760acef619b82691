// The Windows entry: the arguments come from the wide command line, so that they are the user's
// text whatever the console's code page, and the output is written as it is: UTF-8 text with
// bare newlines, and pictures byte for byte.
#include <windows.h>
// After <windows.h>, whose types it uses.
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tool_main.h"
#include "tools/windows/wide_text.h"

namespace {

// The arguments after the program's name, in UTF-8.
std::vector<std::string> Arguments() {
    int nCount = 0;
    wchar_t** ppArgs = CommandLineToArgvW(GetCommandLineW(), &nCount);
    std::vector<std::string> args;
    for (int i = 1; ppArgs != nullptr && i < nCount; ++i) {
        args.push_back(Utf8FromWide(ppArgs[i]));
    }
    LocalFree(static_cast<HLOCAL>(ppArgs));
    return args;
}

// The console shows UTF-8 while the program runs, and gets its own code page back at the end.
class CUtf8Console {
public:
    CUtf8Console() : m_nOldPage(GetConsoleOutputCP()) { SetConsoleOutputCP(CP_UTF8); }
    CUtf8Console(const CUtf8Console&) = delete;
    CUtf8Console& operator=(const CUtf8Console&) = delete;
    ~CUtf8Console() {
        if (m_nOldPage != 0) {
            SetConsoleOutputCP(m_nOldPage);
        }
    }

private:
    UINT m_nOldPage;  // 0 without a console
};

}  // namespace

int main() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const CUtf8Console console;
    const std::vector<std::string> args = Arguments();
    const std::vector<std::string_view> views(args.begin(), args.end());
    return ToolMain(views);
}
