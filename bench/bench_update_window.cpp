// One edit box of the board's size and font changing its text (two numbers in turn) and
// repainted at once on the headless display: the replay's InvalidateRect(erase) + UpdateWindow,
// the live display's SetWindowText + UpdateWindow, and the replay's steps through the framework
// (a CDialog whose map takes the colour requests, the box reached as a CWnd, a borrowed CDC). The
// replay's repaint also runs at device scales 1.5 and 2 (argument: the scale in hundredths); and
// the live display's step with the accessible objects kept (no bus: what the tree itself costs).
#include <benchmark/benchmark.h>

#include <cstring>
#include <optional>

#include "platform/a11y/accessible_tree.h"
#include "platform/framework/afx.h"
#include "tests/support/headless_driver.h"

namespace {

constexpr int kTemplate = 9100;
constexpr int kBox = 1000;

void RegisterBoardLikeDialog() {
    platform::DialogItemTemplate box;
    box.control_class = platform::ControlClass::edit;
    box.id = kBox;
    box.x = 7;
    box.y = 142;
    box.cx = 22;
    box.cy = 20;
    box.style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_CENTER;
    platform::DialogTemplate dialog;
    dialog.extended = true;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    dialog.cx = 240;
    dialog.cy = 207;
    dialog.caption = "Sautelon";
    dialog.face = "MS Sans Serif";
    dialog.items = {box};
    platform::Resources::instance().add_dialog(kTemplate, std::move(dialog));
}

HFONT BoardFont() {
    LOGFONT lf{};
    lf.lfHeight = 24;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = FF_ROMAN | VARIABLE_PITCH;
    std::strncpy(lf.lfFaceName, "Times New Roman", sizeof lf.lfFaceName - 1);
    return CreateFontIndirectA(&lf);
}

LRESULT DialogProcedure(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProcA(wnd, message, wParam, lParam);
}

// A dialog whose message map takes every colour request and gives the default colouring.
class BoxDialog : public CDialog {
public:
    BoxDialog() : CDialog(kTemplate) {}
    MessageMap const* GetMessageMap() const override {
        static MessageMap const map{&CDialog::ClassMessageMap(),
                                    {MapCtlColor(&BoxDialog::OnCtlColor)}};
        return &map;
    }

private:
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) { return CDialog::OnCtlColor(dc, wnd, kind); }
};

enum class Run { plain, framework, accessible };

// Runs `repaint` on the box as often as the benchmark asks, inside the dialog's modal loop.
template <class Repaint>
void RunOnBox(benchmark::State& state, Repaint repaint, Run run = Run::plain, double scale = 1) {
    RegisterBoardLikeDialog();
    test::HeadlessDriver display;
    display.keep_present_log(false);
    display.set_scale(scale);
    platform::user::set_backend(&display);
    std::optional<platform::a11y::AccessibleTree> tree;
    if (run == Run::accessible) {
        tree.emplace("bench", display);
        display.add_poll_source(&*tree);
    }
    HFONT const font = BoardFont();
    display.script({[&] {
        HWND const dialog = GetActiveWindow();
        HWND const box = GetDlgItem(dialog, kBox);
        SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        UpdateWindow(box);
        std::size_t const presents = display.present_count();
        bool odd = false;
        for (auto _ : state) {
            repaint(box, odd ? "47" : "12");
            odd = !odd;
        }
        if (display.present_count() - presents != static_cast<std::size_t>(state.iterations())) {
            state.SkipWithError("a repaint did not present exactly once");
        }
        EndDialog(dialog, IDOK);
    }});
    if (run == Run::framework) {
        BoxDialog dialog;
        dialog.DoModal();
    } else {
        platform::user::dialog_box(kTemplate, nullptr, DialogProcedure, 0);
    }
    if (tree) {
        display.remove_poll_source(&*tree);
    }
    DeleteObject(font);
    platform::user::set_backend(nullptr);
}

void BM_ReplayRepaint(benchmark::State& state) {
    RunOnBox(
        state,
        [](HWND box, char const* text) {
            InvalidateRect(box, nullptr, TRUE);
            SetWindowTextA(box, text);
            UpdateWindow(box);
        },
        Run::plain, double(state.range(0)) / 100);
}
BENCHMARK(BM_ReplayRepaint)->Arg(100)->Arg(150)->Arg(200);

void BM_LiveDisplayRepaint(benchmark::State& state) {
    RunOnBox(state, [](HWND box, char const* text) {
        SetWindowTextA(box, text);
        UpdateWindow(box);
    });
}
BENCHMARK(BM_LiveDisplayRepaint);

void BM_LiveDisplayRepaintAccessible(benchmark::State& state) {
    RunOnBox(
        state,
        [](HWND box, char const* text) {
            SetWindowTextA(box, text);
            UpdateWindow(box);
        },
        Run::accessible);
}
BENCHMARK(BM_LiveDisplayRepaintAccessible);

void BM_FrameworkReplayRepaint(benchmark::State& state) {
    RunOnBox(
        state,
        [](HWND box, char const* text) {
            CWnd* const wnd = CWnd::FromHandle(GetParent(box))->GetDlgItem(kBox);
            CDC* const dc = CDC::FromHandle(::GetDC(wnd->GetSafeHwnd()));
            dc->SetBkColor(RGB(255, 255, 255));
            dc->SetTextColor(RGB(255, 255, 255));
            wnd->InvalidateRect(nullptr, TRUE);
            wnd->SetWindowText(text);
            wnd->ReleaseDC(dc);
            wnd->UpdateWindow();
        },
        Run::framework);
}
BENCHMARK(BM_FrameworkReplayRepaint);

}  // namespace

BENCHMARK_MAIN();
