#pragma once

#include <memory>

#include "platform/framework/afx.h"
#include "window/square_brushes.h"

// The board dialog: 64 square boxes, START, RESET, PROGRESS and the live display check box.
class CTourDlg : public CDialog {
public:
    explicit CTourDlg(CWnd* pParent = nullptr);
    ~CTourDlg() override;

    // "START": builds the board, searches from nStart and, with live display off, replays.
    void StartTour(int nStart);
    void SolveTour(int nStart);
    // "PROGRESS": replays the board's tour with the squares coloured.
    void OnProgress();
    // Writes move numbers 1..64 into their boxes, one move every 600 ms.
    void ReplayTour();

    MessageMap const* GetMessageMap() const override;
    // The arrows inside a square box move through the board (board_moves.cpp).
    BOOL PreTranslateMessage(MSG* pMsg) override;

    BYTE m_bReplaying;
    BOOL m_bLiveDisplay;
    HICON m_hIcon;
    int m_nStartSquare;
    COLORREF m_aColours[64];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnStart();
    void OnReset();
    void OnLiveDisplay();
    void OnSquareSetFocus(UINT nID);
    // An arrow pressed in the box of nSquare: TRUE when it went to another box or stopped at the
    // board's edge, FALSE when it is the box's own (the caret moves, or not an arrow).
    BOOL OnSquareKey(int nSquare, UINT nKey);
    // The square whose box is pWnd, or -1.
    int SquareOfBox(CWnd const* pWnd) const;
    void FillColourRamp();

    // The board font and the ramp's brushes live as long as the dialog object, which outlives
    // its window, so no box ever paints with a deleted object.
    std::unique_ptr<CFont> m_pBoardFont;
    SquareBrushes m_brushes;
};
