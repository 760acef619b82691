// The application object and its thread: the framework finds the one application object at
// start-up, calls InitInstance, and ends when it returns FALSE.
#pragma once

#include "platform/framework/cwnd.h"

class CWinThread : public CCmdTarget {
public:
    CWnd* GetMainWnd() const { return m_pMainWnd; }

    CWnd* m_pMainWnd = nullptr;
};

class CWinApp : public CWinThread {
public:
    explicit CWinApp(char const* appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    // With FALSE from InitInstance the framework runs no loop of its own and ends.
    virtual int ExitInstance();

    BOOL Enable3dControls();
    HICON LoadIcon(UINT id) const;
    // The help command: there is no help file, so it shows nothing.
    void OnHelp();

    MessageMap const* GetMessageMap() const override;
    static MessageMap const& ClassMessageMap();

    char const* m_pszAppName;
};

CWinApp* AfxGetApp();
CWinThread* AfxGetThread();
void AfxEnableControlContainer();
