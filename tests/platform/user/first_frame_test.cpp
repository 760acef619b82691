// Work left for after the first frame runs once, at the layer's first wait for input: the dialog
// is on the display, painted and active by then, and what was typed before it ran is handled
// after it, in order.
#include "platform/user/first_frame.h"

#include <string>

#include "platform/user/window_observer.h"
#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

constexpr int kBox = 100;

int FrameDialog() {
    static int const id = Register(
        Dialog("Cadre", 120, 40, {Edit(kBox, 5, 5, 60, 14, WS_VISIBLE | WS_BORDER | WS_TABSTOP)}));
    return id;
}

class FirstFrameTest : public UserTest {
protected:
    void TearDown() override {
        platform::user::after_first_frame({});
        UserTest::TearDown();
    }

    std::string BoxText() const {
        return platform::user::window_text(GetDlgItem(dialog.hwnd, kBox));
    }

    TestDialog dialog{FrameDialog()};
};

// What the action found when it ran.
struct Found {
    int runs = 0;
    bool visible = false;
    std::size_t presents = 0;
    bool active = false;
    std::string text;
    std::size_t pending = 0;
};

TEST_F(FirstFrameTest, RunsOnceWhenTheFirstDialogIsOnTheDisplay) {
    Found found;
    platform::user::after_first_frame([&] {
        ++found.runs;
        platform::SurfaceId const surface = platform::user::surface_of(dialog.hwnd);
        found.visible = display.surface(surface) != nullptr && display.surface(surface)->visible;
        found.presents = display.present_count(surface);
        found.active = GetActiveWindow() == dialog.hwnd && display.active() == surface;
    });
    Run(dialog, {[&] { EXPECT_EQ(found.runs, 1) << "before the first step"; },
                 [&] { EndDialog(dialog.hwnd, IDOK); }});
    TestDialog second(FrameDialog());
    Run(second, {[&] { EndDialog(second.hwnd, IDOK); }});
    EXPECT_EQ(found.runs, 1) << "a later dialog ran it again";
    EXPECT_TRUE(found.visible);
    EXPECT_GT(found.presents, 0u);
    EXPECT_TRUE(found.active);
}

// The display is asked to map the window before WM_INITDIALOG, so that the map proceeds while
// the controls are painted; nothing is presented until the dialog is shown, painted whole.
TEST_F(FirstFrameTest, TheMapIsAskedForBeforeThePaintAndNothingShowsBeforeIt) {
    struct Seen {
        bool map_requested = false;
        bool visible = true;
        std::size_t presents = 1;
    };
    Seen at_init;
    dialog.answer = [&](HWND wnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_INITDIALOG) {
            platform::SurfaceId const surface = platform::user::surface_of(wnd);
            at_init = {display.surface(surface)->map_requested, display.surface(surface)->visible,
                       display.present_count(surface)};
        }
        return std::nullopt;
    };
    // What the first present shows: the dialog's face and the box's inside, both painted.
    COLORREF face = 0;
    COLORREF inside = 0;
    display.on_next_present([&] {
        platform::SurfaceId const surface = platform::user::surface_of(dialog.hwnd);
        POINT const centre = Centre(GetDlgItem(dialog.hwnd, kBox));
        face = display.pixel(surface, 1, 1);
        inside = display.pixel(surface, centre.x, centre.y);
    });
    Run(dialog, {[&] { EndDialog(dialog.hwnd, IDOK); }});
    EXPECT_TRUE(at_init.map_requested);
    EXPECT_FALSE(at_init.visible);
    EXPECT_EQ(at_init.presents, 0u);
    EXPECT_EQ(face, GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(inside, GetSysColor(COLOR_WINDOW));
}

// Typed while the dialog was being shown, before the first wait: the action runs first, then the
// keys reach the box in the order they were typed.
TEST_F(FirstFrameTest, KeysTypedBeforeItAreHandledAfterItInOrder) {
    Found found;
    platform::user::after_first_frame([&] {
        ++found.runs;
        found.text = BoxText();
        found.pending = display.pending();
    });
    // The dialog is not active yet as it is first presented: the input names its surface.
    display.on_next_present([&] {
        platform::SurfaceId const surface = platform::user::surface_of(dialog.hwnd);
        for (platform::Event::Type const type :
             {platform::Event::Type::text, platform::Event::Type::key_down,
              platform::Event::Type::key_up, platform::Event::Type::text}) {
            platform::Event event;
            event.type = type;
            event.surface = surface;
            event.key = VK_LEFT;
            // One character assigned, not a literal chosen at run time: GCC 12's -O3 takes the
            // latter's copy for an overlapping one (-Wrestrict).
            event.text.assign(1, display.pending() == 0 ? '1' : '2');
            display.push(event);
        }
    });
    Run(dialog, {[&] {
            EXPECT_EQ(BoxText(), "21");
            EndDialog(dialog.hwnd, IDOK);
        }});
    EXPECT_EQ(found.runs, 1);
    EXPECT_EQ(found.text, "");
    EXPECT_EQ(found.pending, 5u) << "two texts, the key's press and release, the focus given";
}

// Only the last action set runs; an empty one leaves none.
TEST_F(FirstFrameTest, ALaterCallReplacesTheAction) {
    struct Case {
        bool replaced_by_empty;
        std::vector<std::string> ran;
    };
    for (Case const& c : {Case{false, {"second"}}, Case{true, {}}}) {
        SCOPED_TRACE(c.replaced_by_empty);
        std::vector<std::string> ran;
        platform::user::after_first_frame([&] { ran.emplace_back("first"); });
        platform::user::after_first_frame(
            c.replaced_by_empty ? std::function<void()>{} : [&] { ran.emplace_back("second"); });
        TestDialog each(FrameDialog());
        Run(each, {[&] { EndDialog(each.hwnd, IDOK); }});
        EXPECT_EQ(ran, c.ran);
    }
}

}  // namespace
}  // namespace test
