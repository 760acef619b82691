// A modal dialog built from a template in the program's resources.
#pragma once

#include "platform/framework/cwnd.h"
#include "platform/framework/data_exchange.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Creates the dialog, runs its modal loop until it ends and returns the end result
    // (-1 when the dialog cannot be created, for instance a missing template). Its owner is the
    // parent given to the constructor, else the application's main window when there is one and
    // it is not this dialog; the owner takes no input while the dialog runs.
    virtual INT_PTR DoModal();
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    void EndDialog(int result);

    MessageMap const* GetMessageMap() const override;
    static MessageMap const& ClassMessageMap();

protected:
    virtual void DoDataExchange(CDataExchange* dx);
    // Runs the data exchange (loading) and returns TRUE, so the first tab stop gets the focus.
    virtual BOOL OnInitDialog();
    virtual void OnOK();      // UpdateData(TRUE), then EndDialog(IDOK)
    virtual void OnCancel();  // EndDialog(IDCANCEL)
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    UINT template_id_;
    CWnd* parent_;
};
