// The display hooks of the search and the replay: they write a square's move number into its box
// on the board dialog, or empty the box, and repaint it at once.
#include "engine/square.h"
#include "platform/framework/afx.h"
#include "resources/resource.h"
#include "window/live_display.h"

std::uint8_t g_bLiveDisplay = 0;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// The box of square nIndex on the board dialog, the application's main window.
CWnd* BoxOfSquare(int nIndex) {
    return AfxGetThread()->GetMainWnd()->GetDlgItem(SquareBoxId(nIndex));
}

}  // namespace

void CSquare::ShowNumber(bool bReplayStyle, bool bFirstMove) {
    if (!bReplayStyle && g_bLiveDisplay != 1) {
        return;
    }
    CWnd* pBox = BoxOfSquare(m_nIndex);
    CString text;
    text.Format("%d", m_nMoveNumber);
    if (!bReplayStyle) {
        pBox->SetWindowText(text);
        pBox->UpdateWindow();
        return;
    }
    // The borrowed context's colours die with its release, before the box paints: what the box
    // shows comes from the dialog's colour handler.
    CDC* pDC = CDC::FromHandle(::GetDC(pBox->GetSafeHwnd()));
    pDC->SetBkColor(kWhite);
    pDC->SetTextColor(bFirstMove ? kRed : kWhite);
    pBox->InvalidateRect(nullptr, TRUE);
    pBox->SetWindowText(text);
    pBox->ReleaseDC(pDC);
    pBox->UpdateWindow();
}

void CSquare::ClearNumber() {
    if (g_bLiveDisplay != 1) {
        return;
    }
    CWnd* pBox = BoxOfSquare(m_nIndex);
    pBox->SetWindowText("");
    pBox->UpdateWindow();
}
