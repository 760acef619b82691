// The parts of the application object that rest on the real platform: its default name and its
// icons, from the executable.
#include <string>

#include "platform/framework/application_name.h"
#include "platform/framework/cwinapp.h"

char const* platform::framework::default_application_name() {
    // The executable's file name without its folder and its extension, read once.
    static std::string const name = [] {
        std::string path(MAX_PATH, '\0');
        DWORD const length = GetModuleFileNameA(nullptr, path.data(), MAX_PATH);
        path.resize(length);
        std::size_t const slash = path.find_last_of("\\/");
        std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        return file.substr(0, file.rfind('.'));
    }();
    return name.c_str();
}

HICON CWinApp::LoadIcon(UINT id) const {
    return ::LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
}
