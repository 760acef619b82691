// Painting: colours asked of the parent at every paint and used, UpdateWindow painting and
// presenting before it returns, invalid areas with their erase flag, and borrowed contexts whose
// attributes end with their release.
#include <algorithm>
#include <cstring>

#include "platform/testing/inspection.h"
#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

constexpr int kBox = 100;
constexpr int kOther = 101;
constexpr int kButton = 102;
constexpr int kCheck = 103;
constexpr int kLabel = 104;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);

// The label is the only item whose id is set by hand; without it GetDlgItem could not find it for
// the static_text case.
int PaintDialog() {
    static int const id = [] {
        platform::DialogItemTemplate label = Static("Texte", 5, 45, 60, 10);
        label.id = kLabel;
        return Register(Dialog("Paint", 160, 60,
                               {Edit(kBox, 5, 5, 40, 20), Edit(kOther, 50, 5, 40, 20),
                                Button(kButton, "Un", 100, 5, 40, 14),
                                CheckBox(kCheck, "Case", 100, 25, 50, 14), label}));
    }();
    return id;
}

using PaintingTest = UserTest;

// The colour requests of one kind that name that control.
int Requests(TestDialog const& dialog, UINT message, HWND control) {
    int n = 0;
    for (Message const& m : dialog.Received(message)) {
        // The lParam of a WM_CTLCOLOR message is the window to be coloured: the control, or for
        // WM_CTLCOLORDLG the dialog itself.
        n += reinterpret_cast<HWND>(m.lParam) == control ? 1 : 0;
    }
    return n;
}

struct ColourCase {
    char const* name;
    int control;  // 0: the dialog itself
    UINT message;
};

void PrintTo(ColourCase const& c, std::ostream* out) {
    *out << c.name;
}

class ColourRequestTest : public UserTest, public ::testing::WithParamInterface<ColourCase> {};

// The dialog has been painted once before the first step runs, so the count starts at 1. Each
// further round invalidates and updates, and must add exactly one request: round 4 ends with 4. A
// missing request would mean a remembered colour, an extra one a second paint.
TEST_P(ColourRequestTest, EveryPaintAsksTheParentOnce) {
    TestDialog dialog(PaintDialog());
    Run(dialog, {[&] {
            HWND const wnd =
                GetParam().control == 0 ? dialog.hwnd : GetDlgItem(dialog.hwnd, GetParam().control);
            EXPECT_EQ(Requests(dialog, GetParam().message, wnd), 1) << "the first paint";
            for (int round = 2; round <= 4; ++round) {
                InvalidateRect(wnd, nullptr, TRUE);
                UpdateWindow(wnd);
                EXPECT_EQ(Requests(dialog, GetParam().message, wnd), round);
            }
            EndDialog(dialog.hwnd, IDOK);
        }});
}

// The check box asks with WM_CTLCOLORSTATIC, as the label does; only the push button uses
// WM_CTLCOLORBTN.
ColourCase const kColourCases[] = {
    {"edit", kBox, WM_CTLCOLOREDIT},          {"push_button", kButton, WM_CTLCOLORBTN},
    {"check_box", kCheck, WM_CTLCOLORSTATIC}, {"static_text", kLabel, WM_CTLCOLORSTATIC},
    {"dialog_background", 0, WM_CTLCOLORDLG},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ColourRequestTest, ::testing::ValuesIn(kColourCases),
                         [](auto const& info) { return std::string(info.param.name); });

// The box's pixels, well inside its border.
std::vector<COLORREF> Inside(test::HeadlessDriver const& display, HWND box) {
    RECT rect{};
    GetWindowRect(box, &rect);
    std::vector<COLORREF> pixels;
    // The inset of 3 pixels on each side leaves the border out, so the first element is the top
    // left pixel of the box's background.
    for (int y = rect.top + 3; y < rect.bottom - 3; ++y) {
        for (int x = rect.left + 3; x < rect.right - 3; ++x) {
            pixels.push_back(display.pixel(platform::user::surface_of(box), x, y));
        }
    }
    return pixels;
}

// Looks for an exact match, so blended pixels at the edges of glyphs do not count.
bool Has(std::vector<COLORREF> const& pixels, COLORREF colour) {
    return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
}

// The large size gives the strokes pixels of the full text colour, which Has needs to find. The
// caller owns the font and must delete it.
HFONT BigFont() {
    LOGFONT lf{};
    lf.lfHeight = 24;
    // Copies at most one byte less than the field holds; the struct was zeroed, so the name stays
    // terminated.
    std::strncpy(lf.lfFaceName, "Times New Roman", sizeof lf.lfFaceName - 1);
    return CreateFontIndirectA(&lf);
}

// Both boxes get the same font and text, but the handler answers for kBox alone. kOther shows that
// the colours do not spill over to another edit and that the defaults are black on white.
TEST_F(PaintingTest, TheHandlersBrushAndColoursAreWhatTheBoxShows) {
    TestDialog dialog(PaintDialog());
    // The handler hands this same brush out at each request, so it has to live until Run has
    // returned.
    HBRUSH const red = CreateSolidBrush(kRed);
    HFONT const font = BigFont();
    dialog.answer = [&](HWND wnd, UINT message, WPARAM wParam,
                        LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CTLCOLOREDIT && reinterpret_cast<HWND>(lParam) == GetDlgItem(wnd, kBox)) {
            // The wParam is the context the box is about to draw with, so colours set on it apply
            // to this paint. The returned brush fills the area around the text, the background
            // colour the cells behind it.
            SetTextColor(reinterpret_cast<HDC>(wParam), kBlue);
            SetBkColor(reinterpret_cast<HDC>(wParam), kRed);
            return reinterpret_cast<LRESULT>(red);
        }
        return std::nullopt;
    };
    Run(dialog, {[&] {
            for (int id : {kBox, kOther}) {
                HWND const box = GetDlgItem(dialog.hwnd, id);
                SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
                SetWindowTextA(box, "88");
                // Paints now, so that the pixels can be read within the same step.
                UpdateWindow(box);
            }
            std::vector<COLORREF> const coloured = Inside(display, GetDlgItem(dialog.hwnd, kBox));
            std::vector<COLORREF> const plain = Inside(display, GetDlgItem(dialog.hwnd, kOther));
            EXPECT_EQ(coloured.front(), kRed);
            EXPECT_TRUE(Has(coloured, kBlue)) << "the digits in the handler's text colour";
            EXPECT_EQ(plain.front(), RGB(255, 255, 255));
            EXPECT_TRUE(Has(plain, RGB(0, 0, 0)));
            EXPECT_FALSE(Has(plain, kRed));
            EndDialog(dialog.hwnd, IDOK);
        }});
    // Deleted only here, when the dialog that used the brush and the font is gone.
    DeleteObject(red);
    DeleteObject(font);
}

TEST_F(PaintingTest, TheDialogBackgroundIsTheDialogColourBrush) {
    TestDialog dialog(PaintDialog());
    HBRUSH const green = CreateSolidBrush(kGreen);
    dialog.answer = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CTLCOLORDLG) {
            return reinterpret_cast<LRESULT>(green);
        }
        return std::nullopt;
    };
    Run(dialog, {[&] {
            RECT client{};
            GetClientRect(dialog.hwnd, &client);
            // A point near the bottom right corner, which no control covers.
            EXPECT_EQ(Pixel(dialog.hwnd, client.right - 2, client.bottom - 2), kGreen);
            // Buttons keep the classic face.
            POINT const button = Centre(GetDlgItem(dialog.hwnd, kButton));
            // Off the centre to the left and above, to hit the face of the button and not its
            // caption.
            EXPECT_EQ(Pixel(dialog.hwnd, button.x - 10, button.y - 4), RGB(192, 192, 192));
            EndDialog(dialog.hwnd, IDOK);
        }});
    DeleteObject(green);
}

TEST_F(PaintingTest, UpdateWindowPaintsAndPresentsBeforeItReturns) {
    TestDialog dialog(PaintDialog());
    HBRUSH const red = CreateSolidBrush(kRed);
    // Off during the first paint, so the box starts without red. Red can then only come from a
    // paint after the flag is set.
    bool coloured = false;
    dialog.answer = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CTLCOLOREDIT && coloured) {
            return reinterpret_cast<LRESULT>(red);
        }
        return std::nullopt;
    };
    Run(dialog, {[&] {
            HWND const box = GetDlgItem(dialog.hwnd, kBox);
            POINT const centre = Centre(box);
            std::size_t const before = display.present_count();
            // Changing the answer paints nothing by itself; the box asks again only when it is
            // next painted.
            coloured = true;
            InvalidateRect(box, nullptr, TRUE);
            EXPECT_EQ(display.present_count(), before) << "invalidating alone presents nothing";
            EXPECT_NE(Pixel(dialog.hwnd, centre.x, centre.y), kRed);
            UpdateWindow(box);
            // An assertion, because presents().back() below means this paint only if exactly one
            // was added.
            ASSERT_EQ(display.present_count(), before + 1);
            RECT rect{};
            GetWindowRect(box, &rect);
            // Only the box's own rectangle is presented, on the surface it shares with the dialog.
            EXPECT_EQ(display.presents().back().rect, rect);
            EXPECT_EQ(display.presents().back().surface, platform::user::surface_of(box));
            EXPECT_EQ(Pixel(dialog.hwnd, centre.x, centre.y), kRed);
            UpdateWindow(box);
            EXPECT_EQ(display.present_count(), before + 1) << "nothing invalid, nothing presented";
            EndDialog(dialog.hwnd, IDOK);
        }});
    DeleteObject(red);
}

// Setting the text only marks the box invalid. Within the step the old pixels must still be there,
// and by the second step the loop has painted the new ones.
TEST_F(PaintingTest, SetWindowTextRepaintsWhenTheLoopIsIdle) {
    TestDialog dialog(PaintDialog());
    std::vector<COLORREF> before;
    Run(dialog, {[&] {
                     before = Inside(display, GetDlgItem(dialog.hwnd, kBox));
                     SetWindowTextA(GetDlgItem(dialog.hwnd, kBox), "88");
                     EXPECT_EQ(Inside(display, GetDlgItem(dialog.hwnd, kBox)), before)
                         << "not painted before the loop gets back";
                 },
                 [&] {
                     EXPECT_NE(Inside(display, GetDlgItem(dialog.hwnd, kBox)), before);
                     EndDialog(dialog.hwnd, IDOK);
                 }});
}

// Colours set on a context from GetDC belong to that borrowing. The paint that follows must start
// from the defaults, although the text was set while the red context was still held.
TEST_F(PaintingTest, BorrowedContextAttributesEndWithTheirRelease) {
    TestDialog dialog(PaintDialog());
    HFONT const font = BigFont();
    COLORREF text_at_paint = 0;
    // Starts as black, so the white expected later also shows that the paint did ask.
    COLORREF bk_at_paint = 0;
    dialog.answer = [&](HWND wnd, UINT message, WPARAM wParam,
                        LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CTLCOLOREDIT && reinterpret_cast<HWND>(lParam) == GetDlgItem(wnd, kBox)) {
            text_at_paint = GetTextColor(reinterpret_cast<HDC>(wParam));
            bk_at_paint = GetBkColor(reinterpret_cast<HDC>(wParam));
        }
        // The handler only looks at the colours and gives no brush, so the box paints as it would
        // without it.
        return std::nullopt;
    };
    Run(dialog, {[&] {
            HWND const box = GetDlgItem(dialog.hwnd, kBox);
            SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            // As the replay does: borrow, colour, invalidate, set the text, release, repaint.
            HDC const dc = GetDC(box);
            // Both colours are red, so any trace of them in the box after the repaint is one that
            // outlived the release.
            SetBkColor(dc, kRed);
            SetTextColor(dc, kRed);
            InvalidateRect(box, nullptr, TRUE);
            SetWindowTextA(box, "88");
            // Comes before UpdateWindow, so that the paint happens with the borrowed context
            // already gone.
            ReleaseDC(box, dc);
            EXPECT_FALSE(platform::gdi::is_dc(dc));
            UpdateWindow(box);
            EXPECT_EQ(text_at_paint, RGB(0, 0, 0));
            EXPECT_EQ(bk_at_paint, RGB(255, 255, 255));
            std::vector<COLORREF> const pixels = Inside(display, box);
            EXPECT_FALSE(Has(pixels, kRed));
            EXPECT_TRUE(Has(pixels, RGB(0, 0, 0)));
            EndDialog(dialog.hwnd, IDOK);
        }});
    DeleteObject(font);
}

TEST_F(PaintingTest, InvalidAreasGatherAndTheEraseFlagIsKept) {
    TestDialog dialog(PaintDialog());
    std::vector<RECT> painted;
    std::vector<BOOL> erase_left;
    // Takes over WM_PAINT to note what BeginPaint reports. BeginPaint also validates the area, and
    // without that the dialog would be asked to paint again and again.
    dialog.answer = [&](HWND wnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(wnd, &ps);
            painted.push_back(ps.rcPaint);
            erase_left.push_back(ps.fErase);
            EndPaint(wnd, &ps);
            return 0;
        }
        return std::nullopt;
    };
    Run(dialog, {[&] {
            std::size_t const erases = dialog.Received(WM_ERASEBKGND).size();
            // The first paint has been recorded too; dropping it makes the count of 1 below mean
            // this update alone.
            painted.clear();
            RECT const a{10, 10, 20, 20};
            RECT const b{30, 5, 40, 15};
            InvalidateRect(dialog.hwnd, &a, FALSE);
            InvalidateRect(dialog.hwnd, &b, FALSE);
            UpdateWindow(dialog.hwnd);
            ASSERT_EQ(painted.size(), 1u);
            // Two invalid areas give one paint with the rectangle around both: left 10 and bottom
            // 20 come from a, top 5 and right 40 from b.
            EXPECT_EQ(painted[0], (RECT{10, 5, 40, 20}));
            EXPECT_EQ(dialog.Received(WM_ERASEBKGND).size(), erases) << "no erase asked";
            InvalidateRect(dialog.hwnd, &a, FALSE);
            // One of the two calls asks for an erase, and that is enough for the whole gathered
            // area: the background is erased once.
            InvalidateRect(dialog.hwnd, &b, TRUE);
            UpdateWindow(dialog.hwnd);
            EXPECT_EQ(dialog.Received(WM_ERASEBKGND).size(), erases + 1);
            // fErase tells the painter whether it still has to erase. The dialog handled
            // WM_ERASEBKGND, so nothing is left to do.
            EXPECT_EQ(erase_left.back(), FALSE) << "the dialog erased its background itself";
            EndDialog(dialog.hwnd, IDOK);
        }});
}

// The dialog's background is painted across the area under its controls, so each control there has
// to be painted again or it would vanish. The single extra request shows that the box was painted
// once, and the white centre that it lies on top.
TEST_F(PaintingTest, AnInvalidDialogRepaintsTheControlsOverIt) {
    TestDialog dialog(PaintDialog());
    Run(dialog, {[&] {
            HWND const box = GetDlgItem(dialog.hwnd, kBox);
            int const before = Requests(dialog, WM_CTLCOLOREDIT, box);
            InvalidateRect(dialog.hwnd, nullptr, TRUE);
            UpdateWindow(dialog.hwnd);
            EXPECT_EQ(Requests(dialog, WM_CTLCOLOREDIT, box), before + 1);
            EXPECT_EQ(Pixel(dialog.hwnd, Centre(box).x, Centre(box).y), RGB(255, 255, 255));
            EndDialog(dialog.hwnd, IDOK);
        }});
}

}  // namespace
}  // namespace test
