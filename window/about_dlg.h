#pragma once

#include "platform/framework/afx.h"

// The About box, opened from the board dialog's system menu; "OK", Enter, Escape and the close
// box end it through the base dialog.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;

    MessageMap const* GetMessageMap() const override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
