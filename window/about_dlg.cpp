/*
 * Shows the dialog template IDD_ABOUTBOX and leaves its behaviour to CDialog, adding no message
 * handlers or data exchange.
 */
#include "window/about_dlg.h"

#include "resources/resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

CAboutDlg::~CAboutDlg() = default;

MessageMap const* CAboutDlg::GetMessageMap() const {
    static MessageMap const map{&CDialog::ClassMessageMap(), {}};
    return &map;
}

void CAboutDlg::DoDataExchange(CDataExchange* /*pDX*/) {}
