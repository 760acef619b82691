// The end-to-end harness's look at a Windows program's windows from inside the system: run by Wine
// in the program's prefix, beside it, it asks USER32 what a person's screen reader would.
//   win32_probe.exe children TITLE    prints, for each child window of the top-level window titled
//                                     TITLE in their order, its class and its text, a tab between
//                                     (for a static control that shows an icon: <icon>)
//   win32_probe.exe enabled TITLE     prints 1 when that window takes input, 0 when it is disabled
// Texts are printed in UTF-8. It exits with 0 on success, 1 when there is no such window, 2 on
// bad usage. Built with mingw-w64 (tests/e2e/CMakeLists.txt).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

void print_utf8(std::wstring_view text) {
    int const size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

std::wstring text_of(HWND window, std::wstring_view class_name) {
    if (class_name == L"Static" && (GetWindowLongW(window, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        SendMessageW(window, STM_GETICON, 0, 0) != 0) {
        return L"<icon>";
    }
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

BOOL CALLBACK print_child(HWND child, LPARAM parent) {
    if (GetParent(child) != HWND(parent)) {
        return TRUE;  // a grandchild
    }
    wchar_t name[256] = {};
    GetClassNameW(child, name, int(std::size(name)));
    print_utf8(name);
    print_utf8(L"\t");
    print_utf8(text_of(child, name));
    print_utf8(L"\n");
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: win32_probe.exe children|enabled TITLE\n");
        return 2;
    }
    _setmode(_fileno(stdout), _O_BINARY);  // lines end with \n alone
    std::wstring_view const command = argv[1];
    HWND const window = FindWindowW(nullptr, argv[2]);
    if (window == nullptr) {
        return 1;
    }
    if (command == L"children") {
        EnumChildWindows(window, print_child, LPARAM(window));
        return 0;
    }
    if (command == L"enabled") {
        std::printf("%d\n", IsWindowEnabled(window) ? 1 : 0);
        return 0;
    }
    std::fprintf(stderr, "win32_probe.exe: no command %ls\n", argv[1]);
    return 2;
}
