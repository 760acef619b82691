// Dialog units to pixels from the dialog font's base units, for the dialog and its controls,
// with classic and extended templates.
#include <cmath>
#include <cstring>

#include "platform/testing/inspection.h"
#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

using DialogGeometryTest = UserTest;

// Base units of a font as the layer documents them, measured here through the graphics
// services: average width of a..z, A..Z and cell height.
SIZE BaseUnitsOf(int points, LONG weight) {
    LOGFONT lf{};
    // A negative height asks for the character height rather than the cell height. At 96 dpi 8
    // points are 10.67 pixels, rounded to -11, and 24 points are exactly -32.
    lf.lfHeight = -LONG(std::lround(points * 96 / 72.0));
    lf.lfWeight = weight;
    // Copies at most one byte less than the field holds; the zeroed struct supplies the
    // terminating null.
    std::strncpy(lf.lfFaceName, "MS Sans Serif", sizeof lf.lfFaceName - 1);
    HFONT const font = CreateFontIndirectA(&lf);
    // Measured into a local value before the font is deleted.
    TEXTMETRIC const metrics = platform::gdi::font_metrics(font);
    DeleteObject(font);
    return {metrics.tmAveCharWidth, metrics.tmHeight};
}

// Converts dialog units to pixels, with a divisor of 4 across and 8 down, rounding to the nearest
// pixel with halves away from zero. With 6 x 13 base units, 240 units across give 360 and 207 down
// give 336.375, so 336.
LONG Px(LONG units, LONG base, LONG divisor) {
    return LONG(std::lround(static_cast<double>(units) * base / divisor));
}

RECT RectOf(HWND wnd) {
    RECT rect{};
    GetWindowRect(wnd, &rect);
    return rect;
}

TEST_F(DialogGeometryTest, EightPointSansHasTheClassicBaseUnits) {
    // A range is allowed around the classic 6 x 13, since the exact metrics depend on the font
    // found.
    SIZE const base = BaseUnitsOf(8, 0);
    EXPECT_GE(base.cx, 5);
    EXPECT_LE(base.cx, 7);
    EXPECT_GE(base.cy, 12);
    EXPECT_LE(base.cy, 14);
}

TEST_F(DialogGeometryTest, DialogAndControlsArePlacedFromDialogUnits) {
    int const id = Register(Dialog(
        "Geometry", 240, 207,
        {Edit(100, 7, 142, 22, 20), Edit(101, 27, 142, 22, 20),
         Button(102, "START", 175, 5, 50, 30), CheckBox(103, "Affichage TR", 175, 125, 58, 20)}));
    SIZE const base = BaseUnitsOf(8, 0);
    TestDialog dialog(id);
    Run(dialog, {[&] {
            RECT client{};
            GetClientRect(dialog.hwnd, &client);
            EXPECT_EQ(client, (RECT{0, 0, Px(240, base.cx, 4), Px(207, base.cy, 8)}));
            // About 360 x 336 for the classic 6 x 13 units.
            EXPECT_NEAR(client.right, 360, 30);
            EXPECT_NEAR(client.bottom, 336, 30);
            struct Expected {
                int id;
                short x, y, cx, cy;
            };
            for (Expected const e :
                 {Expected{100, 7, 142, 22, 20}, Expected{101, 27, 142, 22, 20},
                  Expected{102, 175, 5, 50, 30}, Expected{103, 175, 125, 58, 20}}) {
                // Position and size are rounded separately and then added. With 6 x 13 units
                // control 100 gets left 10.5, so 11, top 230.75, so 231, and a size of 33 x 33,
                // which puts its bottom at 264; rounding the bottom edge itself would give 263.
                // Control 101 starts at 41, before control 100 ends at 44, hence the overlap
                // checked below.
                LONG const left = Px(e.x, base.cx, 4);
                LONG const top = Px(e.y, base.cy, 8);
                EXPECT_EQ(
                    RectOf(GetDlgItem(dialog.hwnd, e.id)),
                    (RECT{left, top, left + Px(e.cx, base.cx, 4), top + Px(e.cy, base.cy, 8)}))
                    << "control " << e.id;
            }
            // Every control was given the dialog font.
            LRESULT const font = SendMessageA(dialog.hwnd, WM_GETFONT, 0, 0);
            // Comes before the comparisons, because a null font in the dialog and its controls
            // would compare equal as well.
            EXPECT_TRUE(platform::gdi::is_font(reinterpret_cast<HFONT>(font)));
            for (int id : {100, 101, 102, 103}) {
                EXPECT_EQ(SendMessageA(GetDlgItem(dialog.hwnd, id), WM_GETFONT, 0, 0), font);
            }
            // Neighbouring boxes 20 units apart and 22 wide overlap.
            EXPECT_LT(RectOf(GetDlgItem(dialog.hwnd, 101)).left,
                      RectOf(GetDlgItem(dialog.hwnd, 100)).right);
            EndDialog(dialog.hwnd, IDOK);
        }});
}

// A 400 x 800 unit dialog is 100 base widths wide and 100 base heights high.
SIZE MeasuredBaseUnits(platform::DialogTemplate t) {
    TestDialog dialog(Register(std::move(t)));
    SIZE base{};
    // Set before Run, because WM_INITDIALOG arrives during it. The handler measures the client
    // area and ends the dialog at once, so no steps are needed.
    dialog.answer = [&](HWND wnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_INITDIALOG) {
            RECT client{};
            GetClientRect(wnd, &client);
            // 400 / 4 and 800 / 8 are both 100, so the pixel sizes are whole multiples of the base
            // units and the division loses nothing.
            base = {client.right / 100, client.bottom / 100};
            EndDialog(wnd, IDOK);
        }
        return std::nullopt;
    };
    dialog.Run();
    return base;
}

TEST_F(DialogGeometryTest, OnlyExtendedTemplatesUseTheFontWeight) {
    SIZE const normal = BaseUnitsOf(24, 0);
    SIZE const bold = BaseUnitsOf(24, FW_BOLD);
    // With equal metrics the loop below could not tell a weight that was used from one that was
    // ignored.
    ASSERT_NE(normal, bold) << "the test needs a bold face wider than the normal one";
    for (bool const extended : {false, true}) {
        platform::DialogTemplate t = Dialog("Bold", 400, 800, {}, extended);
        t.point_size = 24;
        // Set for both kinds, but the classic template format has no field for a weight, so the
        // normal face is expected there.
        t.weight = FW_BOLD;
        EXPECT_EQ(MeasuredBaseUnits(std::move(t)), extended ? bold : normal)
            << (extended ? "extended" : "classic");
    }
}

TEST_F(DialogGeometryTest, WithoutSetFontTheStockFontGivesTheUnits) {
    platform::DialogTemplate t = Dialog("Stock", 400, 800, {});
    t.style &= ~DS_SETFONT;
    // Must have no effect once DS_SETFONT is cleared. The size is far from the usual 8 points, so
    // that using it by mistake would show in the units.
    t.point_size = 24;
    TEXTMETRIC const stock =
        platform::gdi::font_metrics(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    EXPECT_EQ(MeasuredBaseUnits(std::move(t)), (SIZE{stock.tmAveCharWidth, stock.tmHeight}));
}

TEST_F(DialogGeometryTest, IconControlTakesTheIconSize) {
    TestDialog dialog(Register(Dialog("Icon", 100, 50, {StaticIcon(kTestIcon, 11, 17)})));
    Run(dialog, {[&] {
            HWND const icon = GetDlgItem(dialog.hwnd, IDC_STATIC);
            RECT const rect = RectOf(icon);
            // The size is expected from the system metrics in pixels, not converted from dialog
            // units like that of the other controls.
            EXPECT_EQ(rect.right - rect.left, GetSystemMetrics(SM_CXICON));
            EXPECT_EQ(rect.bottom - rect.top, GetSystemMetrics(SM_CYICON));
            EndDialog(dialog.hwnd, IDOK);
        }});
}

}  // namespace
}  // namespace test
