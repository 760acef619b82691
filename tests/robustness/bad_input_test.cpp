// Input the program must survive: a flood of characters into one box, and input given while a
// search or a replay holds the thread, which waits and then runs in its order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/board.h"
#include "platform/testing/inspection.h"
#include "platform/user/user.h"
#include "resources/resource.h"
#include "tests/robustness/invariants.h"
#include "tests/window/program_fixture.h"
#include "window/live_display.h"

namespace robustness {
namespace {

// 100,000 characters: letters, digits, blanks, punctuation, é and €.
std::string Flood() {
    static char const* const pieces[] = {"a", "7", " ", "\303\251", "Z", "\342\202\254", "%", "0"};
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += pieces[i % 8];
    }
    return text;
}

std::bitset<256> BytesOf(std::string const& text) {
    std::bitset<256> bytes;
    for (char const c : text) {
        bytes.set(static_cast<unsigned char>(c));
    }
    return bytes;
}

// While the search runs, some square is still free; once it is done none is.
bool SearchRuns() {
    return std::any_of(g_squares, g_squares + kSquareCount,
                       [](CSquare const& s) { return s.m_bFree != 0; });
}

struct Typing {
    char const* name;
    void (*type)(test::HeadlessDriver&, std::string const&);
};

void PrintTo(Typing const& c, std::ostream* out) {
    *out << c.name;
}

class FloodTest : public ProgramTest, public ::testing::WithParamInterface<Typing> {};

TEST_P(FloodTest, LeavesTheBoxWorkingAndEverythingElseAsItWas) {
    std::string const flood = Flood();
    platform::user::LiveCounts before;
    Run({[&] { ClickBox(20); },
         [&] {
             before = platform::user::live_counts();
             GetParam().type(display, flood);
         },
         [&] {
             EXPECT_TRUE(IsBoxText(BoxText(20), BytesOf(flood))) << BoxText(20);
             EXPECT_LT(BoxText(20).size(), 40u) << "the box takes what fits";
             for (int s = 0; s < kSquareCount; ++s) {
                 if (s != 20) {
                     EXPECT_EQ(BoxText(s), "") << "square " << s;
                 }
             }
             EXPECT_EQ(Dialog().m_nStartSquare, 20);
             EXPECT_EQ(GetFocus(), Control(SquareBoxId(20)));
             EXPECT_FALSE(CheckBoardRecords());
             EXPECT_EQ(platform::user::live_counts(), before);
             ClickControl(IDC_RESET);
         },
         [&] {
             EXPECT_EQ(BoxText(20), "");
             ClickBox(20);
         },
         [&] {
             EXPECT_EQ(BoxText(20), "1");
             display.type("x");
         },
         [&] {
             EXPECT_TRUE(BoxText(20) == "1x" || BoxText(20) == "x1") << BoxText(20);
             ClickControl(IDC_START);
         },
         [&] {
             EXPECT_EQ(display.sleeps().size(), 64u);
             EXPECT_EQ(BoxText(20), "1");
             EXPECT_EQ(BoxText(21), std::to_string(g_squares[21].m_nMoveNumber));
         }});
    EXPECT_EQ(platform::user::live_counts(), countsAtStart);
}

Typing const kTypings[] = {
    {"one_event_per_character",
     [](test::HeadlessDriver& d, std::string const& text) { d.type(text); }},
    {"one_event_for_all_of_it",
     [](test::HeadlessDriver& d, std::string const& text) {
         platform::Event event;
         event.type = platform::Event::Type::text;
         event.surface = d.active();
         event.text = text;
         d.push(event);
     }},
};

INSTANTIATE_TEST_SUITE_P(Typings, FloodTest, ::testing::ValuesIn(kTypings),
                         [](auto const& info) { return std::string(info.param.name); });

class HeldInputTest : public ProgramTest {
protected:
    // Runs `check` at every pause of the replay from the pause `from` on, and `give` at it.
    void AtPauses(int from, std::function<void()> give, std::function<void(int)> check) {
        give_ = std::move(give);
        check_ = std::move(check);
        from_ = from;
        pause_ = 0;
        ArmPause();
    }

    int pause_ = 0;

private:
    void ArmPause() {
        display.on_next_sleep([this] {
            ++pause_;
            if (pause_ == from_) {
                give_();
            } else if (pause_ > from_) {
                check_(pause_);
            }
            ArmPause();
        });
    }

    std::function<void()> give_;
    std::function<void(int)> check_;
    int from_ = 0;
};

TEST_F(HeldInputTest, ClicksAndTypingDuringAReplayRunInTheirOrderAfterIt) {
    std::vector<int> const tour = TourMoveNumbers(4);
    Run({[&] { ClickBox(4); },
         [&] {
             AtPauses(
                 10,
                 [&] {
                     ClickBox(7);
                     display.type("ab");
                     ClickControl(IDC_LIVE_DISPLAY);
                     ClickBox(9);
                 },
                 [&](int k) {
                     ASSERT_EQ(Dialog().m_nStartSquare, 4) << "pause " << k;
                     ASSERT_EQ(IsDlgButtonChecked(DialogWindow(), IDC_LIVE_DISPLAY), 0u);
                     ASSERT_EQ(g_bLiveDisplay, 0);
                     ASSERT_EQ(BoxText(7), tour[7] <= k ? std::to_string(tour[7]) : "");
                     ASSERT_GT(display.pending(), 0u) << "the input still waits";
                 });
             ClickControl(IDC_START);
         },
         [&] {
             EXPECT_EQ(pause_, 64);
             EXPECT_EQ(Dialog().m_nStartSquare, 9);  // box 9 was chosen after box 7
             EXPECT_EQ(BoxText(9), "1");
             EXPECT_EQ(BoxText(7), "");  // typed into, then emptied by choosing box 9
             EXPECT_EQ(IsDlgButtonChecked(DialogWindow(), IDC_LIVE_DISPLAY), 1u);
             EXPECT_EQ(g_bLiveDisplay, 1);
             EXPECT_EQ(g_squares[4].m_nMoveNumber, 1) << "the board keeps the tour from 4";
         }});
}

TEST_F(HeldInputTest, KeysDuringAReplayRunInTheirOrderAfterIt) {
    // Tab then Space: RESET gets the focus, then is pressed. The other order would press START
    // again and replay a second time.
    Run({[&] {
             AtPauses(
                 30,
                 [&] {
                     display.key(VK_TAB);
                     display.key(VK_SPACE);
                 },
                 [&](int k) { ASSERT_EQ(GetFocus(), Control(IDC_START)) << "pause " << k; });
             ClickControl(IDC_START);
         },
         [&] {
             EXPECT_EQ(display.sleeps().size(), 64u);
             EXPECT_EQ(GetFocus(), Control(IDC_RESET));
             for (int s = 0; s < kSquareCount; ++s) {
                 EXPECT_EQ(BoxText(s), "") << "square " << s;
             }
         }});
}

TEST_F(HeldInputTest, ClicksDuringALiveSearchRunAfterIt) {
    // The search from square 1 shows 85 moves and retreats, each presented at once.
    int presents = 0;
    int held = 0;
    std::function<void()> watch = [&] {
        if (++presents == 20) {
            ClickControl(IDC_LIVE_DISPLAY);
            ClickControl(IDC_RESET);
        } else if (presents > 20 && SearchRuns()) {
            ++held;
            ASSERT_EQ(IsDlgButtonChecked(DialogWindow(), IDC_LIVE_DISPLAY), 1u);
            ASSERT_EQ(g_bLiveDisplay, 1);
        }
        display.on_next_present(watch);
    };
    Run({[&] { ClickControl(IDC_LIVE_DISPLAY); }, [&] { ClickBox(1); },
         [&] {
             display.on_next_present(watch);
             ClickControl(IDC_START);
         },
         [&] {
             display.on_next_present(nullptr);
             EXPECT_GE(held, 60) << "the clicks waited for the rest of the search";
             EXPECT_TRUE(display.sleeps().empty()) << "a live search, no replay";
             EXPECT_EQ(IsDlgButtonChecked(DialogWindow(), IDC_LIVE_DISPLAY), 0u);
             EXPECT_EQ(g_bLiveDisplay, 0);
             for (int s = 0; s < kSquareCount; ++s) {
                 EXPECT_EQ(BoxText(s), "") << "RESET came after the search, square " << s;
             }
             EXPECT_FALSE(CheckBoardRecords());
             EXPECT_EQ(g_squares[1].m_nMoveNumber, 1);
         }});
}

// Every way of closing the board during a replay ends the program cleanly. The desktop's close
// request (the close box) ends it at once; the program's own keys wait for the replay's end like
// any input.
struct Closer {
    char const* name;
    void (*close)(ProgramTest&, test::HeadlessDriver&);
    bool at_once;
};

void PrintTo(Closer const& c, std::ostream* out) {
    *out << c.name;
}

class CloseDuringReplayTest : public HeldInputTest, public ::testing::WithParamInterface<Closer> {};

TEST_P(CloseDuringReplayTest, EndsTheProgramCleanly) {
    std::vector<int> const tour = TourMoveNumbers(0);
    bool replay_completed = false;
    int const code = Run({[&] {
        AtPauses(
            5, [&] { GetParam().close(*this, display); },
            [&](int k) {
                ASSERT_NE(AfxGetThread()->GetMainWnd(), nullptr) << "pause " << k;
                if (k == 64) {
                    for (int s = 0; s < kSquareCount; ++s) {
                        ASSERT_EQ(BoxText(s), std::to_string(tour[s])) << "square " << s;
                    }
                    replay_completed = true;
                }
            });
        ClickControl(IDC_START);
    }});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(replay_completed, !GetParam().at_once);
    EXPECT_EQ(display.sleeps().size(), GetParam().at_once ? 5u : 64u);
    // The program ended on that input, before the display had to close it.
    EXPECT_EQ(display.idle_rounds(), 1);
    EXPECT_EQ(AfxGetThread()->GetMainWnd(), nullptr);
    EXPECT_TRUE(display.surfaces().empty());
    EXPECT_EQ(platform::user::live_counts(), countsAtStart);
}

Closer const kClosers[] = {
    {"close_box", [](ProgramTest& t, test::HeadlessDriver& d) { d.close(t.Surface()); }, true},
    {"input_then_close_box",
     [](ProgramTest& t, test::HeadlessDriver& d) {
         t.ClickBox(7);
         d.type("ab");
         d.key(VK_TAB);
         d.close(t.Surface());
     },
     true},
    {"alt_f4", [](ProgramTest&, test::HeadlessDriver& d) { d.key(VK_F4, platform::kAlt); }, false},
    {"escape", [](ProgramTest&, test::HeadlessDriver& d) { d.key(VK_ESCAPE); }, false},
    {"system_menu_close",
     [](ProgramTest&, test::HeadlessDriver& d) {
         d.key(VK_SPACE, platform::kAlt);
         d.key('F');
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Closers, CloseDuringReplayTest, ::testing::ValuesIn(kClosers),
                         [](auto const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace robustness

namespace robustness {
namespace {

// The close box during the other holds: PROGRESS's replay and a live display. Nothing is shown
// after the request: the program has ended.
TEST_F(HeldInputTest, TheCloseBoxEndsProgressAndALiveDisplayAtOnce) {
    // PROGRESS after a first replay, closed at its third pause.
    int code = Run({[&] { ClickControl(IDC_START); },
                    [&] {
                        AtPauses(
                            3, [&] { display.close(Surface()); }, [](int) {});
                        ClickControl(IDC_PROGRESS);
                    }});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(display.sleeps().size(), 64u + 3u);
    EXPECT_TRUE(display.surfaces().empty());
    EXPECT_EQ(platform::user::live_counts(), countsAtStart);
}

// START and PROGRESS are clicked with the mouse: throughout the replay that follows, each shows
// released, exactly as before it was pressed, on the display as in the backing store.
TEST_F(HeldInputTest, AClickedButtonShowsReleasedThroughoutTheReplay) {
    auto const look = [this](int id) {
        RECT rect{};
        GetWindowRect(Control(id), &rect);
        std::vector<COLORREF> pixels;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                pixels.push_back(display.pixel(Surface(), x, y));
            }
        }
        return pixels;
    };
    std::map<int, int> pressed_pauses;
    std::vector<COLORREF> released;
    // Pressed with the mouse, a button takes the focus first: its released look is the focused one.
    auto const press = [&](int id) {
        SetFocus(Control(id));
        UpdateWindow(Control(id));
        released = look(id);
        AtPauses(
            1, [] {}, [&, id](int) { pressed_pauses[id] += look(id) != released; });
        ClickControl(id);
    };
    Run({[&] { press(IDC_START); }, [&] { press(IDC_PROGRESS); },
         [&] { display.on_next_sleep(nullptr); }});
    EXPECT_EQ(display.sleeps().size(), 128u);
    EXPECT_EQ(pressed_pauses, (std::map<int, int>{{IDC_START, 0}, {IDC_PROGRESS, 0}}));
}

TEST_F(ProgramTest, TheCloseBoxEndsALiveDisplayAtOnce) {
    std::size_t presents_at_close = 0;
    int presents = 0;
    std::function<void()> watch = [&] {
        if (++presents == 50) {
            presents_at_close = display.present_count();
            display.close(Surface());
        } else {
            display.on_next_present(watch);
        }
    };
    int const code = Run({[&] { ClickControl(IDC_LIVE_DISPLAY); },
                          [&] {
                              display.on_next_present(watch);
                              ClickControl(IDC_START);
                          }});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(presents, 50);
    EXPECT_EQ(display.present_count(), presents_at_close) << "nothing drawn after the close";
    EXPECT_TRUE(display.surfaces().empty());
    EXPECT_EQ(platform::user::live_counts(), countsAtStart);
}

}  // namespace
}  // namespace robustness
