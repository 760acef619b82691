// The board's own keys, for those who use the keyboard: inside a square box, Up and Down go to
// the box above or below, Left and Right move the caret and, from the start or the end of the
// box's text, go to the box on that side. Going to a box gives it the focus, as a click does, so
// it becomes the start square and shows "1". At the board's edges the key does nothing: the
// focus stays where it is (Tab leads out of the board).
#include "engine/board.h"
#include "resources/resource.h"
#include "window/tour_dlg.h"

namespace {

// The square beside nSquare in the key's direction, or kNoSquare past the board's edge.
int NeighbourSquare(int nSquare, UINT nKey) {
    int const nRow = nSquare / kBoardSize;
    int const nColumn = nSquare % kBoardSize;
    switch (nKey) {
        case VK_UP:
            return nRow < kBoardSize - 1 ? nSquare + kBoardSize : kNoSquare;
        case VK_DOWN:
            return nRow > 0 ? nSquare - kBoardSize : kNoSquare;
        case VK_LEFT:
            return nColumn > 0 ? nSquare - 1 : kNoSquare;
        default:
            return nColumn < kBoardSize - 1 ? nSquare + 1 : kNoSquare;
    }
}

}  // namespace

BOOL CTourDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        int const nSquare = SquareOfBox(CWnd::FromHandle(pMsg->hwnd));
        if (nSquare >= 0 && OnSquareKey(nSquare, static_cast<UINT>(pMsg->wParam))) {
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CTourDlg::OnSquareKey(int nSquare, UINT nKey) {
    if (nKey != VK_UP && nKey != VK_DOWN && nKey != VK_LEFT && nKey != VK_RIGHT) {
        return FALSE;
    }
    CWnd* pBox = GetDlgItem(SquareBoxId(nSquare));
    auto const nCaret = static_cast<LRESULT>(LOWORD(pBox->SendMessage(EM_GETSEL)));
    if ((nKey == VK_LEFT && nCaret > 0) ||
        (nKey == VK_RIGHT && nCaret < pBox->SendMessage(WM_GETTEXTLENGTH))) {
        return FALSE;  // the caret moves inside the text
    }
    int const nNext = NeighbourSquare(nSquare, nKey);
    if (nNext == kNoSquare) {
        return TRUE;
    }
    CWnd* pNext = GetDlgItem(SquareBoxId(nNext));
    pNext->SetFocus();
    if (nKey == VK_LEFT) {
        // Coming from the right, the caret enters at the end of the text, as it would in a line.
        LRESULT const nLength = pNext->SendMessage(WM_GETTEXTLENGTH);
        pNext->SendMessage(EM_SETSEL, static_cast<WPARAM>(nLength), nLength);
    }
    return TRUE;
}
