// The floor for the program's live display on Windows (and under Wine): a bare Win32 dialog with
// the board's frame, size and font (240 x 207 dialog units of MS Sans Serif 8), one bordered edit
// box where a1's box is and a START button, which has the focus as the board's has during the
// live display, with no framework between it and USER32. The box's font is the board's (24 pixels
// of Times New Roman, or what the system gives for it). Given N, it repaints the
// box N times as the live display's hooks do (SetWindowText, then UpdateWindow; a move number and
// an empty box in turn), prints the seconds the N repaints took and ends; without N it stays open
// until Escape or the close box ends it. Built with mingw-w64 by bench/wine_figures.sh.
//   win32_bare_edit.exe 20000
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr WORD kBoxId = 1000;
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr UINT kRepaintMessage = WM_APP;
int g_repaints = 0;

// An in-memory dialog template, written as the WORDs it is made of.
class TemplateWriter {
public:
    void word(WORD value) { m_words.push_back(value); }
    void dword(DWORD value) {
        word(LOWORD(value));
        word(HIWORD(value));
    }
    void text(wchar_t const* value) {
        for (; *value != L'\0'; ++value) {
            word(WORD(*value));
        }
        word(0);
    }
    void align_dword() {
        if (m_words.size() % 2 != 0) {
            word(0);
        }
    }
    // One item: its style, place and size in dialog units, id, predefined class (by its atom)
    // and text, without creation data.
    void item(DWORD style, WORD x, WORD y, WORD cx, WORD cy, WORD id, WORD atom,
              wchar_t const* title) {
        align_dword();
        dword(style);
        dword(0);  // extended style
        for (WORD value : {x, y, cx, cy, id, WORD(0xFFFF), atom}) {
            word(value);
        }
        text(title);
        word(0);
    }
    DLGTEMPLATE const* get() const { return reinterpret_cast<DLGTEMPLATE const*>(m_words.data()); }

private:
    std::vector<WORD> m_words;
};

// The board's frame with a bordered, centred edit box of 22 x 20 units at a1's place and START.
TemplateWriter board_template() {
    TemplateWriter t;
    t.dword(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    t.dword(0);  // extended style
    t.word(2);   // items
    for (WORD value : {0, 0, 240, 207}) {
        t.word(value);
    }
    t.word(0);  // no menu
    t.word(0);  // the standard dialog class
    t.text(L"Sautelon floor");
    t.word(8);
    t.text(L"MS Sans Serif");
    t.item(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_CENTER, 7, 142, 22, 20, kBoxId, kEditAtom, L"");
    t.item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 175, 5, 50, 30, IDOK, kButtonAtom,
           L"START");
    return t;
}

HFONT board_font() {
    static HFONT const font = CreateFontW(
        24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_ROMAN | VARIABLE_PITCH, L"Times New Roman");
    return font;
}

double seconds_now() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

void repaint_box(HWND dialog) {
    HWND const box = GetDlgItem(dialog, kBoxId);
    UpdateWindow(dialog);
    double const started = seconds_now();
    for (int i = 0; i < g_repaints; ++i) {
        std::wstring const text = i % 2 == 0 ? std::to_wstring(i / 2 % 64 + 1) : std::wstring();
        SetWindowTextW(box, text.c_str());
        UpdateWindow(box);
    }
    std::printf("%.3f s for %d repaints\n", seconds_now() - started, g_repaints);
    std::fflush(stdout);
}

INT_PTR CALLBACK dialog_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SendDlgItemMessageW(dialog, kBoxId, WM_SETFONT, WPARAM(board_font()), FALSE);
            if (g_repaints > 0) {
                PostMessageW(dialog, kRepaintMessage, 0, 0);
            }
            return TRUE;
        case kRepaintMessage:
            repaint_box(dialog);
            EndDialog(dialog, 0);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) == IDCANCEL) {
                EndDialog(dialog, 0);
            }
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

int main(int argc, char** argv) {
    g_repaints = argc > 1 ? std::atoi(argv[1]) : 0;
    TemplateWriter const dialog = board_template();
    return int(DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), nullptr,
                                       dialog_procedure, 0));
}
