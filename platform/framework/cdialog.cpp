/*
 * Runs a modal dialog on behalf of a CDialog object. DoModal picks an owner window and passes the
 * object along as the creation parameter; dialog_procedure attaches it on WM_INITDIALOG and from
 * then on hands messages to WindowProc, which reaches OnInitDialog, OnOK and OnCancel through the
 * class map. OnInitDialog and OnOK exchange data through UpdateData, and EndDialog sets the result
 * that DoModal returns.
 */
#include "platform/framework/cdialog.h"

#include "platform/framework/cwinapp.h"
#include "platform/framework/message_filter.h"
#include "platform/framework/window_objects.h"
#include "platform/user/user.h"

namespace {

// The procedure of every framework dialog: the dialog object takes its window with
// WM_INITDIALOG and dispatches from then on; before that there is only default processing.
LRESULT dialog_procedure(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Attaching comes before the lookup below, so this same message already reaches
        // OnInitDialog. The lParam must be the CDialog pointer that DoModal passes.
        platform::framework::attach(*reinterpret_cast<CDialog*>(lParam), wnd);
    }
    if (CWnd* object = platform::framework::owner_object(wnd)) {
        return object->WindowProc(message, wParam, lParam);
    }
    return DefDlgProcA(wnd, message, wParam, lParam);
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : template_id_(templateId), parent_(parent) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
    HWND owner = parent_ != nullptr ? parent_->GetSafeHwnd() : nullptr;
    // A parent that has no window yet counts as no parent.
    if (owner == nullptr) {
        CWinApp* const app = AfxGetApp();
        CWnd* const main = app != nullptr ? app->m_pMainWnd : nullptr;
        if (main != nullptr && main != this) {
            owner = main->GetSafeHwnd();
        }
    }
    platform::framework::filter_messages();
    return platform::user::dialog_box(static_cast<int>(template_id_), owner, dialog_procedure,
                                      reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::EndDialog(int result) {
#ifdef _WIN32
    // The framework's modal loop runs the dialog, and takes its result.
    platform::user::end_dialog(m_hWnd, result);
#else
    ::EndDialog(m_hWnd, result);
#endif
}

MessageMap const* CDialog::GetMessageMap() const {
    return &ClassMessageMap();
}

MessageMap const& CDialog::ClassMessageMap() {
    static MessageMap const map{&CWnd::ClassMessageMap(),
                                {
                                    {WM_INITDIALOG, 0, 0, 0,
                                     [](CCmdTarget& target, MessageArgs const&) -> LRESULT {
                                         return static_cast<CDialog&>(target).OnInitDialog();
                                     }},
                                    MapCommand(BN_CLICKED, IDOK, &CDialog::OnOK),
                                    MapCommand(BN_CLICKED, IDCANCEL, &CDialog::OnCancel),
                                }};
    return map;
}

void CDialog::DoDataExchange(CDataExchange* /*dx*/) {}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // The members are filled while the controls still exist, so the caller can read them after
    // DoModal returns.
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

HBRUSH CDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    return CWnd::OnCtlColor(dc, wnd, kind);
}

// Messages that no map takes, and those continued by Default(), end here. CWnd's version would
// call DefWindowProcA and skip the dialog manager's own handling.
LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProcA(m_hWnd, message, wParam, lParam);
}
