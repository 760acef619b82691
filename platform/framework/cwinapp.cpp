#include "platform/framework/cwinapp.h"

#include "platform/framework/application_name.h"

namespace {

CWinApp* g_application = nullptr;

}  // namespace

CWinApp::CWinApp(char const* appName)
    : m_pszAppName(appName != nullptr ? appName : platform::framework::default_application_name()) {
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
