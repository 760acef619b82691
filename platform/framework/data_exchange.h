// Data exchange between a dialog's controls and its members.
#pragma once

#include "platform/types.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;  // TRUE: controls into members; FALSE: members into controls
    CWnd* m_pDlgWnd;
};

// A check box's state (0 or 1) to or from `value`.
void DDX_Check(CDataExchange* dx, int id, int& value);
