// The live display's cost per repaint on Windows: one edit box changing its text (two numbers in
// turn) and repainted at once, from inside a handler as the search does it, bare
// (SetWindowTextA + UpdateWindow) and through the framework (CWnd::SetWindowText +
// CWnd::UpdateWindow, which also looks for a close request every few milliseconds). Prints the
// time per repaint of each, the median of several alternating rounds, and their ratio.
// Run under Wine: bench/windows_live_display.sh BUILD_DIR
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/framework/afx.h"
#include "tests/windows/test_resources.h"

namespace {

constexpr int kRepaints = 3000;
constexpr int kRounds = 5;
constexpr UINT kMeasure = WM_USER + 1;
constexpr char const* kTexts[] = {"17", "18"};

double seconds_now() {
    LARGE_INTEGER count{};
    LARGE_INTEGER frequency{};
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Nanoseconds per repaint of `repaint(i)` over kRepaints calls.
template <class Repaint>
double time_per_repaint(Repaint const& repaint) {
    double const start = seconds_now();
    for (int i = 0; i < kRepaints; ++i) {
        repaint(i);
    }
    return (seconds_now() - start) * 1e9 / kRepaints;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class BenchDlg : public CDialog {
public:
    BenchDlg() : CDialog(kTestDialog) {}

    MessageMap const* GetMessageMap() const override {
        static MessageMap const map{&CDialog::ClassMessageMap(),
                                    {MapMessage(kMeasure, &BenchDlg::OnMeasure)}};
        return &map;
    }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        ::PostMessageA(GetSafeHwnd(), kMeasure, 0, 0);
        return TRUE;
    }

private:
    void OnMeasure() {
        CWnd* const box = GetDlgItem(kTestBox);
        HWND const hwnd = box->GetSafeHwnd();
        std::vector<double> bare;
        std::vector<double> framework;
        for (int round = 0; round < kRounds; ++round) {
            bare.push_back(time_per_repaint([hwnd](int i) {
                ::SetWindowTextA(hwnd, kTexts[i % 2]);
                ::UpdateWindow(hwnd);
            }));
            framework.push_back(time_per_repaint([box](int i) {
                box->SetWindowText(kTexts[i % 2]);
                box->UpdateWindow();
            }));
        }
        double const b = median(bare);
        double const f = median(framework);
        std::printf("bare SetWindowTextA + UpdateWindow: %.0f ns per repaint\n", b);
        std::printf("framework (with the close look):    %.0f ns per repaint\n", f);
        std::printf("ratio: %.3f\n", f / b);
        EndDialog(IDOK);
    }
};

}  // namespace

int main() {
    BenchDlg dialog;
    return dialog.DoModal() == IDOK ? 0 : 1;
}
