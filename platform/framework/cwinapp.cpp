#include "platform/framework/cwinapp.h"

#include <cerrno>
#include <cstdio>

#include "platform/user/user.h"

namespace {

CWinApp* g_application = nullptr;

}  // namespace

CWinApp::CWinApp(char const* appName)
    : m_pszAppName(appName != nullptr ? appName : program_invocation_short_name) {
    g_application = this;
}

CWinApp::~CWinApp() {
    if (g_application == this) {
        g_application = nullptr;
    }
}

BOOL CWinApp::InitInstance() {
    return FALSE;
}

int CWinApp::ExitInstance() {
    return 0;
}

BOOL CWinApp::Enable3dControls() {
    return TRUE;
}

HICON CWinApp::LoadIcon(UINT id) const {
    return LoadIconA(static_cast<int>(id));
}

void CWinApp::OnHelp() {}

MessageMap const* CWinApp::GetMessageMap() const {
    return &ClassMessageMap();
}

MessageMap const& CWinApp::ClassMessageMap() {
    // No entries of its own: an application binds ID_HELP to OnHelp in its map if it wants help.
    static MessageMap const map{nullptr, {}};
    return map;
}

CWinApp* AfxGetApp() {
    return g_application;
}

CWinThread* AfxGetThread() {
    return g_application;
}

void AfxEnableControlContainer() {}

namespace platform {

int run_application(Backend& backend) {
    CWinApp* const app = AfxGetApp();
    if (app == nullptr) {
        std::fprintf(stderr, "the program has no application object\n");
        return 1;
    }
    user::set_backend(&backend);
    // With FALSE the program is done; the framework runs no loop of its own either way, since
    // every window of this layer runs its own modal loop.
    try {
        app->InitInstance();
    } catch (user::ClosedDuringHold const&) {
        // The desktop closed the window while a handler held the thread: the program's dialogs
        // have ended on the way here, and the program ends as after a normal close.
    }
    int const code = app->ExitInstance();
    user::destroy_remaining_windows();
    user::release_shared_icons();
    return code;
}

}  // namespace platform
