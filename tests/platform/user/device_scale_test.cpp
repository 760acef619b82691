// One device scale for a whole window: the program's rectangles, fonts and metrics stay logical
// (96 dpi) while the backing store holds scale x as many pixels; edges land on the same device
// pixels whatever their neighbours, lines keep one width, text is rendered at the scaled size
// and at scale 2 every control is exactly its scale-1 image doubled.
#include <cmath>

#include "platform/device_scale.h"
#include "platform/testing/inspection.h"
#include "tests/platform/user/user_fixture.h"
#include "tests/support/doubled_image.h"

namespace test {
namespace {

constexpr int kBox = 100;
constexpr int kButton = 101;
constexpr int kCheck = 102;

int ScaleDialog() {
    static int const id =
        Register(Dialog("Scale", 160, 60,
                        {Edit(kBox, 5, 5, 40, 20), Button(kButton, "Un", 55, 5, 40, 14),
                         CheckBox(kCheck, "Case", 100, 5, 50, 14), StaticIcon(kTestIcon, 5, 30)}));
    return id;
}

// The dialog's client area at 96 dpi: 160 x 60 dialog units of an 8-point sans font (6 x 13).
constexpr RECT kClient{0, 0, 240, 98};

// A control's rectangle in its dialog's client coordinates.
RECT RectOf(HWND dialog, int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    return rect;
}

using Image = platform::HeadlessDisplay::Image;

struct ScaleCase {
    char const* name;
    double scale;
    int line;  // device pixels of a one-pixel line
};

void PrintTo(ScaleCase const& c, std::ostream* out) {
    *out << c.name;
}

class DeviceScaleTest : public UserTest, public ::testing::WithParamInterface<ScaleCase> {
protected:
    // Runs the dialog at `scale` and keeps its first frame and its controls' rectangles.
    void RunAt(double scale) {
        display.set_scale(scale);
        TestDialog dialog(ScaleDialog());
        Run(dialog, {[&] {
                GetClientRect(dialog.hwnd, &client_);
                box_ = RectOf(dialog.hwnd, kBox);
                button_ = RectOf(dialog.hwnd, kButton);
                check_ = RectOf(dialog.hwnd, kCheck);
                HICON const icon = LoadIconA(kTestIcon);
                SendMessageA(dialog.hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
                auto const* surface = display.surface(platform::user::surface_of(dialog.hwnd));
                desktop_icons_ = {surface->big_icon.width, surface->small_icon.width};
                image_ = display.image(platform::user::surface_of(dialog.hwnd));
                EndDialog(dialog.hwnd, IDOK);
            }});
    }

    RECT client_{};
    RECT box_{};
    RECT button_{};
    RECT check_{};
    SIZE desktop_icons_{};  // the widths of the big and the small icon given to the display
    Image image_;
};

TEST_P(DeviceScaleTest, RectanglesStayLogicalAndTheBackingStoreHoldsTheScaledPixels) {
    double const scale = GetParam().scale;
    RunAt(scale);
    EXPECT_EQ(client_, kClient);
    EXPECT_EQ(image_.width, int(std::ceil(kClient.right * scale)));
    EXPECT_EQ(image_.height, int(std::ceil(kClient.bottom * scale)));
}

TEST_P(DeviceScaleTest, EdgesLandOnRoundedDevicePixelsAndEveryRingIsOneLineWide) {
    double const scale = GetParam().scale;
    RunAt(scale);
    RECT const d = platform::device_rect(box_, scale);
    int const t = GetParam().line;
    LONG const y = (d.top + d.bottom) / 2;
    struct Expect {
        LONG x;
        int colour;
    };
    // The sunken edge of a bordered edit: two rings, then the box's own white.
    Expect const row[] = {
        {d.left - 1, COLOR_BTNFACE},
        {d.left, COLOR_BTNSHADOW},
        {d.left + t - 1, COLOR_BTNSHADOW},
        {d.left + t, COLOR_3DDKSHADOW},
        {d.left + 2 * t - 1, COLOR_3DDKSHADOW},
        {d.left + 2 * t, COLOR_WINDOW},
        {d.right - 2 * t - 1, COLOR_WINDOW},
        {d.right - 2 * t, COLOR_3DLIGHT},
        {d.right - t, COLOR_BTNHIGHLIGHT},
        {d.right - 1, COLOR_BTNHIGHLIGHT},
        {d.right, COLOR_BTNFACE},
    };
    for (Expect const& e : row) {
        EXPECT_EQ(image_.at(e.x, y), GetSysColor(e.colour))
            << "x " << e.x << " of " << d.left << ".." << d.right;
    }
    LONG const x = (d.left + d.right) / 2;
    EXPECT_EQ(image_.at(x, d.top - 1), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(image_.at(x, d.top), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(image_.at(x, d.top + t), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(image_.at(x, d.top + 2 * t), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(image_.at(x, d.bottom - 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(image_.at(x, d.bottom), GetSysColor(COLOR_BTNFACE));
}

// Ink of the text colour in a rectangle (device pixels): its bounding rows, and whether every
// pixel there is either ink or the face (no filtered, stretched bitmap).
struct Ink {
    LONG top = 0;
    LONG bottom = 0;
    bool two_colours = true;
};

Ink InkIn(Image const& image, RECT const& area) {
    Ink ink{area.bottom, area.top, true};
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            COLORREF const c = image.at(x, y);
            if (c == GetSysColor(COLOR_BTNTEXT)) {
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y + 1);
            } else if (c != GetSysColor(COLOR_BTNFACE)) {
                ink.two_colours = false;
            }
        }
    }
    return ink;
}

TEST_P(DeviceScaleTest, TextIsRenderedAtTheScaledSize) {
    double const scale = GetParam().scale;
    RunAt(1);
    RECT const label{button_.left + 4, button_.top + 4, button_.right - 4, button_.bottom - 4};
    Ink const base = InkIn(image_, label);
    RunAt(scale);
    Ink const scaled = InkIn(image_, platform::device_rect(label, scale));
    EXPECT_TRUE(scaled.two_colours) << "crisp: only ink and face";
    EXPECT_NEAR(scaled.bottom - scaled.top, (base.bottom - base.top) * scale, 1.0);
}

// The test icon is a green square; the static icon control sits at 5, 30 dialog units.
TEST_P(DeviceScaleTest, IconsAreDrawnAndHandedToTheDesktopAtTheDeviceSize) {
    double const scale = GetParam().scale;
    RunAt(scale);
    LONG const size = LONG(std::lround(32 * scale));
    EXPECT_EQ(desktop_icons_, (SIZE{size, LONG(std::lround(16 * scale))}));
    RECT ink{image_.width, image_.height, 0, 0};
    for (int y = 0; y < image_.height; ++y) {
        for (int x = 0; x < image_.width; ++x) {
            if (image_.at(x, y) == RGB(0, 128, 0)) {
                ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                       std::max<LONG>(ink.right, x + 1), std::max<LONG>(ink.bottom, y + 1)};
            }
        }
    }
    // A whole-number scale repeats the icon's pixels; another one filters the edges.
    double const blur = scale == std::floor(scale) ? 0 : 1;
    LONG const left = platform::device_edge(8, scale);
    LONG const top = platform::device_edge(49, scale);
    EXPECT_NEAR(ink.left, left, blur);
    EXPECT_NEAR(ink.top, top, blur);
    EXPECT_NEAR(ink.right, left + size, blur);
    EXPECT_NEAR(ink.bottom, top + size, blur);
}

ScaleCase const kScales[] = {{"x1", 1.0, 1}, {"x1_5", 1.5, 1}, {"x2", 2.0, 2}};

INSTANTIATE_TEST_SUITE_P(Scales, DeviceScaleTest, ::testing::ValuesIn(kScales),
                         [](auto const& info) { return std::string(info.param.name); });

using DoubleScaleTest = DeviceScaleTest;

TEST_F(DoubleScaleTest, AtScaleTwoEveryControlIsItsImageAtOneDoubled) {
    RunAt(1);
    Image const base = image_;
    RECT const button = button_;
    RECT const check = check_;
    RunAt(2);
    // The labels' insides are left out (the focus frame, drawn round the button's label, is kept).
    Doubling const doubling =
        compare_doubled(base, image_,
                        {{button.left + 4, button.top + 4, button.right - 4, button.bottom - 4},
                         {check.left + 13, check.top, check.right, check.bottom}});
    EXPECT_EQ(doubling.difference, "");
    EXPECT_GT(doubling.compared, base.width * base.height * 9 / 10);
}

}  // namespace
}  // namespace test
