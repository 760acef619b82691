// The caret blinks at the display's rate on the virtual clock (followed as it changes), shows at
// once when it moves, keeps the box's colours, and sets no timer when no caret is shown; the
// pointer is an I-beam over edits, the arrow elsewhere.
#include <optional>

#include "platform/testing/inspection.h"
#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

using platform::Milliseconds;

constexpr int kBox = 100;
constexpr int kButton = 101;

int CaretDialog() {
    // Registered once for the process, as the fixture asks for this id anew for each test.
    static int const id = Register(
        Dialog("Caret", 160, 60, {Edit(kBox, 5, 5, 40, 20), Button(kButton, "Un", 60, 5, 40, 14)}));
    return id;
}

class CaretTest : public UserTest {
protected:
    HWND Box() const { return GetDlgItem(dialog_.hwnd, kBox); }
    platform::SurfaceId Surface() const { return platform::user::surface_of(dialog_.hwnd); }

    // An empty box shows nothing of the text colour but its caret.
    bool CaretShown() const {
        // The scan leaves out 3 pixels on each side, so that what is drawn at the box's edge
        // cannot pass for the caret. It relies on the box holding no text, since a letter in the
        // same colour would count as well.
        RECT rect{};
        GetWindowRect(Box(), &rect);
        for (LONG y = rect.top + 3; y < rect.bottom - 3; ++y) {
            for (LONG x = rect.left + 3; x < rect.right - 3; ++x) {
                if (display.pixel(Surface(), x, y) == GetSysColor(COLOR_WINDOWTEXT)) {
                    return true;
                }
            }
        }
        return false;
    }
    // The virtual times at which the dialog presented something, from `since` on.
    std::vector<Milliseconds> PresentTimes(Milliseconds since) const {
        // Presents on other surfaces are ignored, and one made exactly at `since` is included. A
        // caller that wants to leave out the paint of the current moment must pass a later time.
        std::vector<Milliseconds> times;
        for (auto const& p : display.presents()) {
            if (p.surface == Surface() && p.at >= since) {
                times.push_back(p.at);
            }
        }
        return times;
    }

    TestDialog dialog_{CaretDialog()};
};

TEST_F(CaretTest, BlinksAtTheDisplaysRateOnTheVirtualClock) {
    // The rate is set before the click that gives the box its caret, so the first blink already
    // uses it.
    display.set_caret_blink_time(Milliseconds(530));
    Milliseconds start{};
    Run(dialog_, {[&] { Click(Box()); },
                  [&] {
                      // The click was the step before, so this is the moment the caret appeared;
                      // the later times are counted from it. Each idle_for moves the virtual clock
                      // on, and the step after it looks at the result.
                      start = display.now();
                      EXPECT_TRUE(CaretShown());
                      display.idle_for(Milliseconds(529));
                  },
                  [&] {
                      EXPECT_TRUE(CaretShown()) << "still shown 1 ms before the blink";
                      display.idle_for(Milliseconds(1));
                  },
                  [&] {
                      EXPECT_FALSE(CaretShown()) << "hidden at 530 ms";
                      display.idle_for(Milliseconds(530));
                  },
                  [&] {
                      EXPECT_TRUE(CaretShown()) << "shown again at 1060 ms";
                      // Two whole blinks in one idle: hidden at 1590 ms and shown again at 2120
                      // ms. The caret looks the same at both ends, so only the list of presents
                      // proves that both took place.
                      display.idle_for(Milliseconds(1060));
                  },
                  [&] {
                      EXPECT_TRUE(CaretShown());
                      // Starting 1 ms after `start` leaves out the paint caused by the click. The
                      // exact list also fails on an extra repaint between blinks.
                      EXPECT_EQ(PresentTimes(start + Milliseconds(1)),
                                (std::vector<Milliseconds>{
                                    start + Milliseconds(530), start + Milliseconds(1060),
                                    start + Milliseconds(1590), start + Milliseconds(2120)}));
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
}

// The blink paints the box again for a reason of the layer's own: the box keeps the colours its
// parent gave at its last paint, though the parent would now answer otherwise.
TEST_F(CaretTest, TheBlinkKeepsTheColoursOfTheBoxsLastPaint) {
    COLORREF const colour = RGB(0, 128, 64);
    HBRUSH brush = CreateSolidBrush(colour);
    // The brush is captured by reference, so the step that sets it to null changes what this
    // handler answers from then on. Without a brush it returns no value, just as for other
    // messages.
    dialog_.answer = [&brush](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_CTLCOLOREDIT || brush == nullptr) {
            return std::nullopt;
        }
        SetBkColor(reinterpret_cast<HDC>(wParam), colour);
        return reinterpret_cast<LRESULT>(brush);
    };
    display.set_caret_blink_time(Milliseconds(530));
    RECT rect{};
    Run(dialog_, {[&] { Click(Box()); },
                  [&] {
                      GetWindowRect(Box(), &rect);
                      // A point 3 pixels in from the corner shows the box's background. Checking
                      // it before the blink proves that the parent's colour was in use at all.
                      EXPECT_EQ(display.pixel(Surface(), rect.left + 3, rect.top + 3), colour);
                      // With the brush deleted and the handler no longer answering, the next
                      // repaint can get the colour only from what was kept at the last paint.
                      // Setting the variable to null also keeps the handler from giving out a dead
                      // handle.
                      DeleteObject(brush);
                      brush = nullptr;
                      display.idle_for(Milliseconds(530));
                  },
                  [&] {
                      // The caret having gone shows that the box was repainted; without this check
                      // the colour test below could pass on old pixels.
                      EXPECT_FALSE(CaretShown()) << "the blink has painted the box";
                      EXPECT_EQ(display.pixel(Surface(), rect.left + 3, rect.top + 3), colour);
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
}

TEST_F(CaretTest, TypingShowsItAtOnceAndTheBlinkStartsAgain) {
    display.set_caret_blink_time(Milliseconds(300));
    // Counted from the click, the key comes at 200 ms and the first check at 499 ms, past the 300
    // ms at which the first blink would have hidden the caret. It is still shown there only if the
    // key restarted the blink, which then falls at 500 ms. The key adds no text, so CaretShown
    // still sees nothing but the caret.
    Run(dialog_, {[&] { Click(Box()); }, [&] { display.idle_for(Milliseconds(200)); },
                  [&] { display.key(VK_LEFT); },  // the caret moves at 200 ms
                  [&] { display.idle_for(Milliseconds(299)); },
                  [&] {
                      EXPECT_TRUE(CaretShown()) << "299 ms after it moved";
                      display.idle_for(Milliseconds(1));
                  },
                  [&] {
                      EXPECT_FALSE(CaretShown()) << "300 ms after it moved";
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
}

// The desktop's rate changed while the caret blinks: the next blink takes it up, and a blink
// turned off leaves the caret shown rather than hidden for good.
TEST_F(CaretTest, FollowsTheDisplaysRateAsItChanges) {
    display.set_caret_blink_time(Milliseconds(530));
    Milliseconds start{};
    Run(dialog_, {[&] { Click(Box()); },
                  [&] {
                      start = display.now();
                      // The change comes after the first blink was set, so that one still falls at
                      // 530 ms, and the new rate counts from there: the caret is shown again at
                      // 730 ms.
                      display.set_caret_blink_time(Milliseconds(200));
                      display.idle_for(Milliseconds(530));
                  },
                  [&] {
                      EXPECT_FALSE(CaretShown()) << "hidden at the blink already set";
                      display.idle_for(Milliseconds(200));
                  },
                  [&] {
                      EXPECT_TRUE(CaretShown()) << "shown again 200 ms later";
                      display.set_caret_blink_time(Milliseconds(0));
                      // The blink set at 730 ms is still to come at 930 ms; this idle reaches it,
                      // and it must leave the caret shown.
                      display.idle_for(Milliseconds(200));
                  },
                  [&] {
                      EXPECT_TRUE(CaretShown()) << "a blink turned off leaves it shown";
                      display.clear_logs();
                      display.idle_for(Milliseconds(5000));
                  },
                  [&] {
                      // 530 + 200 + 200 = 930 ms is the last blink that was pending, so the search
                      // begins 1 ms after it and covers the 5000 ms of idling.
                      EXPECT_TRUE(PresentTimes(start + Milliseconds(931)).empty())
                          << "no blink after it was turned off";
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
}

struct ResumedBlink {
    char const* name;
    Milliseconds blink;  // after the blink was off
};

void PrintTo(ResumedBlink const& c, std::ostream* out) {
    *out << c.name;
}

class ResumedBlinkTest : public CaretTest, public ::testing::WithParamInterface<ResumedBlink> {};

// The desktop turned the blink off, then on again (or its settings manager went, which gives the
// default): the caret blinks again from the change, with no click or key to restart it.
TEST_P(ResumedBlinkTest, BlinksAgainFromTheChange) {
    display.set_caret_blink_time(Milliseconds(530));
    Milliseconds const blink = GetParam().blink;
    Milliseconds changed{};
    Run(dialog_, {[&] { Click(Box()); },
                  [&] {
                      // This test uses change_caret_blink_time, whereas the test above uses
                      // set_caret_blink_time and expects the new rate only at the next blink. Here
                      // the blink must restart from the change itself, as no blink is pending that
                      // could pick it up.
                      display.change_caret_blink_time(Milliseconds(0));
                      display.idle_for(Milliseconds(2000));
                  },
                  [&] {
                      EXPECT_TRUE(CaretShown()) << "shown while the blink is off";
                      // Read before the change, so that both expected blinks are measured from it:
                      // with a blink of 200 ms the caret is hidden at `changed` + 200 and shown at
                      // `changed` + 400.
                      changed = display.now();
                      display.change_caret_blink_time(blink);
                      display.idle_for(blink);
                  },
                  [&] {
                      EXPECT_FALSE(CaretShown()) << "hidden one blink after the change";
                      display.idle_for(blink);
                  },
                  [&] {
                      EXPECT_TRUE(CaretShown()) << "shown again one blink later";
                      // The range includes `changed` itself, so the list also proves that the
                      // change alone paints nothing.
                      EXPECT_EQ(PresentTimes(changed),
                                (std::vector<Milliseconds>{changed + blink, changed + 2 * blink}));
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
}

// The second case returns to 530 ms, the rate the test began with, so the blink must restart even
// when the value is one used before.
ResumedBlink const kResumedBlinks[] = {
    {"turned_on_again", Milliseconds(200)},
    {"default_once_the_manager_goes", Milliseconds(530)},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ResumedBlinkTest, ::testing::ValuesIn(kResumedBlinks),
                         [](auto const& info) { return std::string(info.param.name); });

struct NoCaret {
    char const* name;
    Milliseconds blink;
    // A plain function pointer, so the cases can use only lambdas without captures; the display is
    // passed in for that reason.
    void (*set_up)(platform::HeadlessDisplay& display);  // after the click
};

void PrintTo(NoCaret const& c, std::ostream* out) {
    *out << c.name;
}

class NoCaretTest : public CaretTest, public ::testing::WithParamInterface<NoCaret> {};

// With no caret blinking, a long idle paints nothing and every wait of the loop is a long one.
TEST_P(NoCaretTest, SetsNoTimer) {
    display.set_caret_blink_time(GetParam().blink);
    Milliseconds quiet{};
    Run(dialog_, {[&] { Click(Box()); }, [&] { GetParam().set_up(display); },
                  [&] { display.idle_for(Milliseconds(600)); },  // a blink that finds no caret
                  [&] {
                      // The 600 ms before this step outlast a blink of 530 ms, so a timer left
                      // over from the click has already run out. The logs are cleared after that,
                      // and what follows shows only the settled state.
                      quiet = display.now();
                      display.clear_logs();
                      display.idle_for(Milliseconds(5000));
                  },
                  [&] {
                      EXPECT_TRUE(PresentTimes(quiet).empty());
                      // Without any recorded wait the loop below would check nothing and pass.
                      ASSERT_FALSE(display.waits().empty());
                      for (Milliseconds const wait : display.waits()) {
                          // The bound lies well above the 530 ms blink, so a loop that still woke
                          // for the caret would show a shorter wait.
                          EXPECT_GE(wait, Milliseconds(1000)) << "a wait cut short by a timer";
                      }
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
}

// The first three cases take the caret away while the rate stays at 530 ms. The last changes
// nothing after the click: the box keeps the focus, and the zero rate alone must prevent a timer.
NoCaret const kNoCarets[] = {
    {"focus_on_a_button", Milliseconds(530),
     [](platform::HeadlessDisplay& display) { display.key(VK_TAB); }},
    {"window_inactive", Milliseconds(530),
     [](platform::HeadlessDisplay& display) { display.focus_out(display.active()); }},
    {"window_minimised", Milliseconds(530),
     [](platform::HeadlessDisplay& display) { display.minimise(display.active()); }},
    {"desktop_without_blinking", Milliseconds(0), [](platform::HeadlessDisplay&) {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, NoCaretTest, ::testing::ValuesIn(kNoCarets),
                         [](auto const& info) { return std::string(info.param.name); });

TEST_F(CaretTest, ThePointerIsAnIBeamOverABoxAndTheArrowElsewhere) {
    // Reads the surface anew at each call, so it must be used while the dialog is open and its
    // surface exists.
    auto pointer = [&] { return display.surface(Surface())->pointer; };
    // Each step checks the shape left by the move of the step before, because the loop handles a
    // move only after the step that made it has returned. Returning to the box between the other
    // places makes each expected arrow a real change from the I-beam.
    Run(dialog_, {[&] {
                      EXPECT_EQ(pointer(), platform::PointerShape::arrow);
                      POINT const box = Centre(Box());
                      display.mouse_move(Surface(), box.x, box.y);
                  },
                  [&] {
                      EXPECT_EQ(pointer(), platform::PointerShape::text);
                      POINT const button = Centre(GetDlgItem(dialog_.hwnd, kButton));
                      display.mouse_move(Surface(), button.x, button.y);
                  },
                  [&] {
                      EXPECT_EQ(pointer(), platform::PointerShape::arrow);
                      POINT const box = Centre(Box());
                      display.mouse_move(Surface(), box.x, box.y);
                  },
                  [&] {
                      EXPECT_EQ(pointer(), platform::PointerShape::text);
                      display.mouse_move(Surface(), 2, 90);  // the dialog's background
                  },
                  [&] {
                      EXPECT_EQ(pointer(), platform::PointerShape::arrow);
                      POINT const box = Centre(Box());
                      display.mouse_move(Surface(), box.x, box.y);
                  },
                  [&] {
                      EXPECT_EQ(pointer(), platform::PointerShape::text);
                      // As under a modal dialog: the box takes no input, nor shows it would.
                      EnableWindow(dialog_.hwnd, FALSE);
                      POINT const box = Centre(Box());
                      // One pixel away from the last position, so that the pointer really moves
                      // and the shape is decided again with the dialog disabled. The point is
                      // still inside the box, so only the disabled state can account for the
                      // arrow.
                      display.mouse_move(Surface(), box.x + 1, box.y);
                  },
                  [&] {
                      EXPECT_EQ(pointer(), platform::PointerShape::arrow);
                      EnableWindow(dialog_.hwnd, TRUE);
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
}

}  // namespace
}  // namespace test
