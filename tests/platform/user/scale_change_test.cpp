// A window whose display changes its scale after it was shown (scale_changed): it gets a backing
// store at the new scale, painted whole, exactly as a window made at that scale is, and its
// rectangles, clicks and menus stay logical. The open popup menu and its owner follow too. Its
// controls keep the colours of their last paint, whatever their parent would answer now.
#include <cmath>
#include <optional>

#include "platform/device_scale.h"
#include "platform/testing/inspection.h"
#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

constexpr int kBox = 100;
constexpr int kButton = 101;
constexpr UINT kAbout = 0x0010;
constexpr COLORREF kBoxColour = RGB(200, 30, 30);

int ChangingDialog() {
    static int const id =
        Register(Dialog("Changing", 160, 60,
                        {Edit(kBox, 5, 5, 40, 20), Button(kButton, "Un", 55, 5, 40, 14),
                         StaticIcon(kTestIcon, 5, 30)}));
    return id;
}

// The dialog's client area in logical pixels.
constexpr SIZE kClient{240, 98};

using Image = platform::HeadlessDisplay::Image;

// A display scale before and after the change; 1.0 means one device pixel for each logical pixel.
struct ScaleStep {
    char const* name;
    double from;
    double to;
};

void PrintTo(ScaleStep const& c, std::ostream* out) {
    *out << c.name;
}

// Differing pixels of two images of one size.
int Differences(Image const& a, Image const& b) {
    int differ = 0;
    // Stops at the end of the shorter image, so a difference in size does not show in the count
    // and needs a check of its own.
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
        differ += a.pixels[i] != b.pixels[i] ? 1 : 0;
    }
    return differ;
}

class ScaleChangeTest : public UserTest, public ::testing::WithParamInterface<ScaleStep> {
protected:
    void SetUp() override {
        UserTest::SetUp();
        // Icons and the system menu's own entry, so that both follow the scale; the box in white
        // on kBoxColour while ColourBox(true) holds.
        dialog_.answer = [this](HWND wnd, UINT message, WPARAM wParam,
                                LPARAM) -> std::optional<LRESULT> {
            if (message == WM_CTLCOLOREDIT && box_brush_ != nullptr) {
                SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
                SetBkColor(reinterpret_cast<HDC>(wParam), kBoxColour);
                return reinterpret_cast<LRESULT>(box_brush_);
            }
            if (message == WM_INITDIALOG) {
                HICON const icon = LoadIconA(kTestIcon);
                SendMessageA(wnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
                HMENU const menu = GetSystemMenu(wnd, FALSE);
                AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
                AppendMenuA(menu, MF_STRING, kAbout, "&A propos de Test...");
            }
            return std::nullopt;
        };
    }

    platform::SurfaceId Surface() const { return platform::user::surface_of(dialog_.hwnd); }
    // The surface opened last: the popup while a menu is open.
    platform::SurfaceId Newest() const { return display.surfaces().back(); }
    // Looked up anew at each use, because a change of scale replaces the backing store. The
    // surface has to be open, since display.surface gives null for a closed one.
    cairo_surface_t* Backing(platform::SurfaceId surface) const {
        return display.surface(surface)->params.backing;
    }
    // Goes through the whole log and keeps the last match; if the surface presented nothing, the
    // result is all zero.
    platform::HeadlessDisplay::Present LastPresent(platform::SurfaceId surface) const {
        platform::HeadlessDisplay::Present last{};
        for (auto const& p : display.presents()) {
            if (p.surface == surface) {
                last = p;
            }
        }
        return last;
    }

    // The dialog's first frame, and its open system menu's, at `scale` from the start.
    void RunAt(double scale) {
        // Has to come before the dialog is made, so that its first frame is already drawn at this
        // scale.
        display.set_scale(scale);
        // A dialog of its own, so that dialog_ keeps an empty message record for the test itself.
        TestDialog dialog(ChangingDialog());
        dialog.answer = dialog_.answer;
        Run(dialog, {[&] {
                         fresh_ = display.image(platform::user::surface_of(dialog.hwnd));
                         // Alt+Space opens the system menu; its picture can be taken only in the
                         // next step, when the loop has handled the key.
                         display.key(VK_SPACE, platform::kAlt);
                     },
                     [&] {
                         fresh_menu_ = display.image(Newest());
                         // Closes the menu alone; the dialog is ended in the step after.
                         display.key(VK_ESCAPE);
                     },
                     [&] { EndDialog(dialog.hwnd, IDOK); }});
    }

    // The parent's colouring of the box: a brush of its own while on, deleted when turned off.
    void ColourBox(bool on) {
        if (on) {
            box_brush_ = CreateSolidBrush(kBoxColour);
        } else {
            DeleteObject(box_brush_);
            box_brush_ = nullptr;
        }
    }

    TestDialog dialog_{ChangingDialog()};
    HBRUSH box_brush_ = nullptr;
    Image fresh_;
    Image fresh_menu_;
};

// RunAt first makes the reference picture with a window born at the new scale. Then dialog_ opens
// at the old scale, is changed while shown, and must match that picture in every pixel.
TEST_P(ScaleChangeTest, TheWindowIsRepaintedWholeAsIfMadeAtTheNewScale) {
    double const to = GetParam().to;
    RunAt(to);
    display.set_scale(GetParam().from);
    Run(dialog_, {[&] {
                      // Removes the presents of the first frame, so the one found later can only
                      // come from the change.
                      display.clear_logs();
                      display.change_scale(Surface(), to);
                  },
                  [&] {
                      cairo_surface_t* const backing = Backing(Surface());
                      EXPECT_EQ(platform::surface_scale(backing), to);
                      // The store is measured in device pixels: at scale 2 the client area of 240
                      // by 98 needs 480 by 196.
                      EXPECT_EQ(cairo_image_surface_get_width(backing),
                                platform::device_length(kClient.cx, to));
                      EXPECT_EQ(cairo_image_surface_get_height(backing),
                                platform::device_length(kClient.cy, to));
                      // Presents are given in logical pixels, so a full repaint has this same
                      // rectangle at every scale.
                      EXPECT_EQ(LastPresent(Surface()).rect, (RECT{0, 0, kClient.cx, kClient.cy}));
                      Image const repainted = display.image(Surface());
                      // Equal sizes come first, because Differences does not notice unequal ones.
                      ASSERT_EQ(repainted.width, fresh_.width);
                      ASSERT_EQ(repainted.height, fresh_.height);
                      EXPECT_EQ(Differences(repainted, fresh_), 0);
                      auto const* state = display.surface(Surface());
                      // Icons are 32 and 16 logical pixels wide, so at scale 2 their images have
                      // to be 64 and 32.
                      EXPECT_EQ(state->big_icon.width, platform::device_length(32, to));
                      EXPECT_EQ(state->small_icon.width, platform::device_length(16, to));
                      RECT client{};
                      GetClientRect(dialog_.hwnd, &client);
                      EXPECT_EQ(client, (RECT{0, 0, kClient.cx, kClient.cy}));
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
}

// The box painted in colours, which its parent then stops giving (and deletes their brush): the
// window drawn again at the new scale shows the box in those colours still, exactly as a window
// made at that scale with them; the program's own repaint of the box then asks again and paints
// it plainly.
TEST_P(ScaleChangeTest, TheControlsKeepTheColoursOfTheirLastPaint) {
    double const to = GetParam().to;
    ColourBox(true);
    RunAt(to);
    Image const coloured = fresh_;
    ColourBox(false);
    RunAt(to);
    Image const plain = fresh_;
    ASSERT_GT(Differences(coloured, plain), 0);
    display.set_scale(GetParam().from);
    ColourBox(true);
    HWND box = nullptr;
    Run(dialog_, {[&] {
                      box = GetDlgItem(dialog_.hwnd, kBox);
                      ColourBox(false);
                      display.change_scale(Surface(), to);
                  },
                  [&] {
                      EXPECT_EQ(Differences(display.image(Surface()), coloured), 0);
                      InvalidateRect(box, nullptr, TRUE);
                      UpdateWindow(box);
                  },
                  [&] {
                      EXPECT_EQ(Differences(display.image(Surface()), plain), 0);
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
}

// The positions are the logical ones from before the change. If they were taken as device pixels,
// the clicks would miss: the first has to give one BN_CLICKED, the second has to move the focus to
// the box.
TEST_P(ScaleChangeTest, ClicksStayLogicalAndLandOnTheirControl) {
    display.set_scale(GetParam().from);
    Run(dialog_, {[&] { display.change_scale(Surface(), GetParam().to); },
                  [&] {
                      Click(GetDlgItem(dialog_.hwnd, kButton));
                      Click(GetDlgItem(dialog_.hwnd, kBox));
                  },
                  [&] {
                      EXPECT_EQ(dialog_.Notifications(BN_CLICKED), std::vector<int>{kButton});
                      EXPECT_EQ(GetFocus(), GetDlgItem(dialog_.hwnd, kBox));
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
}

// While the menu tracks, a new scale for it repaints it at once, and one for its owner repaints
// the owner; the menu stays open and a click on its last entry still chooses that entry.
TEST_P(ScaleChangeTest, TheOpenMenuAndItsOwnerFollowAndTheMenuStillChooses) {
    double const to = GetParam().to;
    RunAt(to);
    display.set_scale(GetParam().from);
    // Set in the second step and used in the later ones, so it has to live outside the lambdas.
    platform::SurfaceId popup = platform::kNoSurface;
    SIZE size{};
    Run(dialog_,
        {[&] { display.key(VK_SPACE, platform::kAlt); },
         [&] {
             popup = Newest();
             ASSERT_EQ(display.surface(popup)->params.kind, platform::SurfaceKind::popup);
             // The logical size, noted before the change; both the expected backing width and the
             // place of the click are derived from it.
             size = {display.surface(popup)->params.width, display.surface(popup)->params.height};
             // The menu and its owner are separate surfaces, and each is told of the new scale on
             // its own.
             display.change_scale(popup, to);
             display.change_scale(Surface(), to);
         },
         [&] {
             ASSERT_NE(display.surface(popup), nullptr) << "the menu stays open";
             cairo_surface_t* const backing = Backing(popup);
             EXPECT_EQ(platform::surface_scale(backing), to);
             EXPECT_EQ(cairo_image_surface_get_width(backing),
                       platform::device_length(size.cx, to));
             // The reference menu was opened in the same way at the new scale, so even its
             // highlighted entry has to match.
             EXPECT_EQ(Differences(display.image(popup), fresh_menu_), 0);
             EXPECT_EQ(platform::surface_scale(Backing(Surface())), to);
             EXPECT_EQ(Differences(display.image(Surface()), fresh_), 0);
             // The last entry's middle row, in the menu's logical pixels.
             display.click(popup, size.cx / 2, size.cy - 8);
         },
         [&] {
             std::vector<WPARAM> commands;
             for (Message const& m : dialog_.Received(WM_SYSCOMMAND)) {
                 commands.push_back(m.wParam);
             }
             // Alt+Space itself arrives as SC_KEYMENU, and the click then adds kAbout. A menu
             // closed by the change would leave the first alone.
             EXPECT_EQ(commands, (std::vector<WPARAM>{SC_KEYMENU, kAbout}));
             EndDialog(dialog_.hwnd, IDOK);
         }});
}

// Growing and shrinking, with whole and fractional scales; the third step has a fraction on both
// sides, where rounding to device pixels matters most.
ScaleStep const kSteps[] = {
    {"x1_to_x2", 1.0, 2.0},
    {"x2_to_x1", 2.0, 1.0},
    {"x1_5_to_x1_25", 1.5, 1.25},
    {"x1_to_x1_5", 1.0, 1.5},
};

INSTANTIATE_TEST_SUITE_P(Steps, ScaleChangeTest, ::testing::ValuesIn(kSteps),
                         [](auto const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
