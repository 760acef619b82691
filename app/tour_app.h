#pragma once

#include "platform/framework/afx.h"

// The application: runs the board dialog as its modal main window; the program ends when it
// closes.
class CTourApp : public CWinApp {
public:
    CTourApp();
    ~CTourApp() override;

    MessageMap const* GetMessageMap() const override;
    BOOL InitInstance() override;
};

extern CTourApp theApp;
