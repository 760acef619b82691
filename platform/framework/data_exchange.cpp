/*
 * Copies a check box's state to or from an int, in the direction that the exchange object carries.
 */
#include "platform/framework/data_exchange.h"

#include <cassert>

#include "platform/framework/cwnd.h"
#include "platform/user/user.h"

void DDX_Check(CDataExchange* dx, int id, int& value) {
    HWND const box = GetDlgItem(dx->m_pDlgWnd->GetSafeHwnd(), id);
    assert(box != nullptr && "DDX_Check: the dialog has no control with that id");
    // With assertions compiled out, a missing control leaves value as it was.
    if (box == nullptr) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        // A box in the indeterminate state is saved as 0.
        value = SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    } else {
        SendMessageA(box, BM_SETCHECK, value != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}
