#include "app/tour_app.h"

#include "window/tour_dlg.h"

CTourApp theApp;

CTourApp::CTourApp() : CWinApp(nullptr) {}

CTourApp::~CTourApp() = default;

MessageMap const* CTourApp::GetMessageMap() const {
    static MessageMap const map{&CWinApp::ClassMessageMap(),
                                {MapCommand(0, ID_HELP, &CWinApp::OnHelp)}};
    return &map;
}

BOOL CTourApp::InitInstance() {
    AfxEnableControlContainer();
    Enable3dControls();
    CTourDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The dialog dies with this function: leave no pointer to it behind.
    m_pMainWnd = nullptr;
    return FALSE;
}
