// The colour ramp, the timed replay of a tour and the colouring of the boxes during it.
#include "engine/board.h"
#include "engine/colour_ramp.h"
#include "resources/resource.h"
#include "window/tour_dlg.h"
#include "window/tour_speech.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr DWORD kReplayPauseMs = 600;

}  // namespace

void CTourDlg::FillColourRamp() {
    for (int k = 1; k <= kSquareCount; ++k) {
        // Move k sits at index k - 1, the same shift OnCtlColor uses to read it back.
        m_aColours[k - 1] = TourColour(k);
    }
}

// The flag has to span the whole replay, because each box asks OnCtlColor for its colours while
// ShowNumber repaints it. A box repainted afterwards gets the base dialog's colours.
void CTourDlg::OnProgress() {
    m_bReplaying = 1;
    ReplayTour();
    m_bReplaying = 0;
}

void CTourDlg::ReplayTour() {
    for (int k = 1; k <= kSquareCount; ++k) {
        for (int s = 0; s < kSquareCount; ++s) {
            CSquare& square = g_squares[s];
            if (square.m_bFree == 0 && square.m_nMoveNumber == k) {
                square.ShowNumber(true, k == 1);
                AnnounceOnBoard(*this, ReplayMoveText(k, s));
            }
        }
        // No messages are handled during the pause, hence ShowNumber's immediate repaint. The 64
        // pauses add up to 38.4 seconds.
        Sleep(kReplayPauseMs);
    }
    NoteBoardTour(*this);
    AnnounceOnBoard(*this, kReplayDoneText);
}

// Compares window handles, not CWnd addresses, since several CWnd objects can wrap one window.
int CTourDlg::SquareOfBox(CWnd const* pWnd) const {
    HWND const hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    for (int i = 0; i < kSquareCount; ++i) {
        if (hWnd == GetDlgItem(SquareBoxId(i))->GetSafeHwnd()) {
            return i;
        }
    }
    return -1;
}

HBRUSH CTourDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (m_bReplaying == 0) {
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    int const nSquare = SquareOfBox(pWnd);
    if (nSquare < 0) {
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    int const k = g_squares[nSquare].m_nMoveNumber;
    // Guards the index below: only 1 to 64 map into m_aColours.
    if (k < 1 || k > kSquareCount) {
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    COLORREF const colour = m_aColours[k - 1];
    HBRUSH const brush = m_brushes.Get(k, colour);
    pDC->SetTextColor(kWhite);
    pDC->SetBkColor(colour);
    // The brush fills the box and stays owned by m_brushes; the matching background colour keeps
    // the text from standing on a different patch.
    return brush;
}
