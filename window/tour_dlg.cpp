// The board dialog: construction, initialisation, data exchange and the handlers of what the
// user does.
#include "window/tour_dlg.h"

#include <cstring>

#include "engine/board.h"
#include "engine/search_stats.h"
#include "engine/tour_search.h"
#include "resources/resource.h"
#include "window/about_dlg.h"
#include "window/board_description.h"
#include "window/live_display.h"
#include "window/square_names.h"
#include "window/tour_speech.h"

CTourDlg::CTourDlg(CWnd* pParent) : CDialog(IDD_TOUR_DIALOG, pParent) {
    m_bLiveDisplay = 0;
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
    // Square 0 stays the start until a box receives the focus.
    m_nStartSquare = 0;
    BuildBoard();
    FillColourRamp();
}

CTourDlg::~CTourDlg() = default;

MessageMap const* CTourDlg::GetMessageMap() const {
    // Built on the first call and kept for the program's life, so the returned pointer stays
    // valid.
    static MessageMap const map{
        &CDialog::ClassMessageMap(),
        {
            MapMessage(WM_SYSCOMMAND, &CTourDlg::OnSysCommand),
            MapMessage(WM_PAINT, &CTourDlg::OnPaint),
            MapMessage(WM_QUERYDRAGICON, &CTourDlg::OnQueryDragIcon),
            MapCtlColor(&CTourDlg::OnCtlColor),
            MapCommand(BN_CLICKED, IDC_START, &CTourDlg::OnStart),
            MapCommand(BN_CLICKED, IDC_RESET, &CTourDlg::OnReset),
            MapCommand(BN_CLICKED, IDC_LIVE_DISPLAY, &CTourDlg::OnLiveDisplay),
            MapCommand(BN_CLICKED, IDC_PROGRESS, &CTourDlg::OnProgress),
            MapCommandRange(EN_SETFOCUS, IDC_SQUARE_FIRST, IDC_SQUARE_LAST,
                            &CTourDlg::OnSquareSetFocus),
        }};
    return &map;
}

void CTourDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_LIVE_DISPLAY, m_bLiveDisplay);
    // ShowNumber and ClearNumber compare the global with exactly 1, so any non-zero check state is
    // folded into 1.
    g_bLiveDisplay = m_bLiveDisplay != 0 ? 1 : 0;
}

BOOL CTourDlg::OnInitDialog() {
    // The font belongs to the dialog object, so one made for an earlier window of the same object
    // is reused.
    if (!m_pBoardFont) {
        LOGFONT lf{};
        lf.lfHeight = 24;
        lf.lfQuality = PROOF_QUALITY;
        lf.lfPitchAndFamily = FF_ROMAN | VARIABLE_PITCH;
        // The structure starts zeroed and the copy stops one byte short, so the name always ends
        // in a null.
        std::strncpy(lf.lfFaceName, "Times New Roman", sizeof lf.lfFaceName - 1);
        m_pBoardFont = std::make_unique<CFont>();
        m_pBoardFont->CreateFontIndirect(&lf);
    }
    for (int nID = IDC_SQUARE_FIRST; nID <= IDC_SQUARE_LAST; ++nID) {
        GetDlgItem(nID)->SendMessage(WM_SETFONT,
                                     reinterpret_cast<WPARAM>(m_pBoardFont->GetSafeHandle()), TRUE);
    }
    NameSquareBoxes(*this);
    DescribeBoard(*this);
    // Zero keeps OnCtlColor on the base dialog's colours until a replay begins.
    m_bReplaying = 0;
    CDialog::OnInitDialog();

    // FALSE asks for this window's own copy of the system menu, which can be changed without
    // touching other windows.
    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu != nullptr) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    return TRUE;
}

// Box identifiers run in square order, so the offset from the first is the square's index. The
// reset must come before the "1", as it empties this box too.
void CTourDlg::OnSquareSetFocus(UINT nID) {
    m_nStartSquare = static_cast<int>(nID) - IDC_SQUARE_FIRST;
    CWnd* pBox = GetDlgItem(static_cast<int>(nID));
    OnReset();
    pBox->SetWindowText("1");
}

// Clears the boxes' text and the note but leaves g_squares alone, so the records of a finished
// search can still be replayed with PROGRESS.
void CTourDlg::OnReset() {
    for (int nID = IDC_SQUARE_FIRST; nID <= IDC_SQUARE_LAST; ++nID) {
        GetDlgItem(nID)->SetWindowText("");
    }
    ClearBoardNote(*this);
}

void CTourDlg::OnLiveDisplay() {
    UpdateData(TRUE);
}

void CTourDlg::OnStart() {
    StartTour(m_nStartSquare);
}

void CTourDlg::StartTour(int nStart) {
    BeginTour(nStart);
    SolveTour(nStart);
}

// The search must finish first, as both paths read its result from g_squares. With live display
// off, ShowNumber skipped the search's moves, so the replay shows them and also sets the note and
// speaks; with it on, the boxes are already filled and only the note and the closing announcement
// remain.
void CTourDlg::SolveTour(int nStart) {
    RunTourSearch(nStart);
    if (m_bLiveDisplay == 0) {
        OnProgress();
        return;
    }
    NoteBoardTour(*this);
    AnnounceOnBoard(*this, LiveDisplayDoneText(nStart, g_searchStats.nEnters));
}

void CTourDlg::OnSysCommand(UINT nID, LPARAM /*lParam*/) {
    // Windows uses the low four bits of a system command itself, so they are masked off: 0xF012
    // becomes 0xF010, SC_MOVE. IDM_ABOUTBOX can match only if its own low four bits are zero.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        Default();
    }
}

void CTourDlg::OnPaint() {
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    int const cxIcon = GetSystemMetrics(SM_CXICON);
    int const cyIcon = GetSystemMetrics(SM_CYICON);
    RECT rect{};
    GetClientRect(&rect);
    // Adding 1 rounds an odd margin up: a client width of 37 and an icon of 32 give (37 - 32 + 1)
    // / 2 = 3.
    int const x = (rect.right - rect.left - cxIcon + 1) / 2;
    int const y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CTourDlg::OnQueryDragIcon() {
    // Win32 lets an icon handle stand in for a cursor handle.
    return m_hIcon;
}
