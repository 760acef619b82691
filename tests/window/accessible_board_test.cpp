// The board as assistive technology reads it, in process through ATK: the boxes named after
// their squares, the buttons and the check box, the About box; and the text events of a live
// display, told at most once per box while the search holds the thread and always at its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/search_stats.h"
#include "platform/a11y/accessible_tree.h"
#include "platform/user/window_observer.h"
#include "resources/resource.h"
#include "tests/window/program_fixture.h"
#include "window/board_description.h"
#include "window/square_names.h"
#include "window/tour_speech.h"

namespace {

TEST(SquareNameTest, FileThenRank) {
    std::map<int, std::string> const names{{0, "a1"},  {1, "b1"},  {7, "h1"},  {8, "a2"},
                                           {19, "d3"}, {50, "c7"}, {56, "a8"}, {63, "h8"}};
    for (auto const& [square, name] : names) {
        EXPECT_EQ(SquareName(square), name) << "square " << square;
    }
}

class AccessibleBoardTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        tree = std::make_unique<platform::a11y::AccessibleTree>("Sautelon", display);
        display.add_poll_source(tree.get());
    }
    void TearDown() override {
        display.remove_poll_source(tree.get());
        tree.reset();
        ProgramTest::TearDown();
    }
    AtkObject* Object(HWND wnd) const { return tree->object_of(wnd); }

    std::unique_ptr<platform::a11y::AccessibleTree> tree;
};

std::string RoleAndName(AtkObject* object) {
    return std::string(atk_role_get_name(atk_object_get_role(object))) + " " +
           atk_object_get_name(object);
}

TEST_F(AccessibleBoardTest, EveryControlHasItsRoleAndName) {
    Run({[&] {
             AtkObject* board = Object(DialogWindow());
             EXPECT_EQ(RoleAndName(board), "dialog Sautelon");
             EXPECT_STREQ(atk_object_get_description(board), kBoardDescription);
             EXPECT_STREQ(atk_object_get_description(Object(Control(IDC_START))), "");
             ASSERT_EQ(atk_object_get_n_accessible_children(board), 68);
             for (int square = 0; square < 64; ++square) {
                 EXPECT_EQ(RoleAndName(Object(Control(IDC_SQUARE_FIRST + square))),
                           "text " + SquareName(square));
             }
             EXPECT_EQ(RoleAndName(Object(Control(IDC_START))), "push button START");
             EXPECT_EQ(RoleAndName(Object(Control(IDC_RESET))), "push button RESET");
             EXPECT_EQ(RoleAndName(Object(Control(IDC_PROGRESS))), "push button PROGRESS");
             EXPECT_EQ(RoleAndName(Object(Control(IDC_LIVE_DISPLAY))), "check box Affichage TR");
             ChooseAboutFromSystemMenu();
         },
         [&] {
             AtkObject* root = tree->root();
             ASSERT_EQ(atk_object_get_n_accessible_children(root), 2);
             AtkObject* about = atk_object_ref_accessible_child(root, 1);
             EXPECT_EQ(RoleAndName(about), "dialog A propos de Sautelon");
             std::vector<std::string> parts;
             for (int i = 0; i < atk_object_get_n_accessible_children(about); ++i) {
                 AtkObject* part = atk_object_ref_accessible_child(about, i);
                 parts.push_back(RoleAndName(part));
                 g_object_unref(part);
             }
             g_object_unref(about);
             ASSERT_EQ(parts.size(), 4u);
             EXPECT_EQ(parts[0], "image Sautelon");
             EXPECT_EQ(parts[1], "label Sautelon version 1.0");
             EXPECT_EQ(parts[3], "push button OK");
             display.key(VK_ESCAPE);
         },
         [&] { EXPECT_EQ(atk_object_get_n_accessible_children(tree->root()), 1); }});
}

// What the board tells a screen reader beside its boxes, with its virtual time: each
// announcement (a notification shown) and each change of the board's busy state.
struct Told {
    platform::Milliseconds at;
    std::string what;
};

class ToldListener {
public:
    explicit ToldListener(platform::HeadlessDisplay& display)
        : display_(display),
          hook_(g_signal_add_emission_hook(g_signal_lookup("state-change", ATK_TYPE_OBJECT), 0,
                                           OnState, this, nullptr)) {}
    ~ToldListener() {
        g_signal_remove_emission_hook(g_signal_lookup("state-change", ATK_TYPE_OBJECT), hook_);
    }
    ToldListener(ToldListener const&) = delete;
    ToldListener& operator=(ToldListener const&) = delete;

    std::vector<Told> told;

private:
    static gboolean OnState(GSignalInvocationHint*, guint, GValue const* values, gpointer data) {
        auto* self = static_cast<ToldListener*>(data);
        AtkObject* object = ATK_OBJECT(g_value_get_object(&values[0]));
        std::string const state = g_value_get_string(&values[1]);
        bool const on = g_value_get_boolean(&values[2]) != FALSE;
        AtkRole const role = atk_object_get_role(object);
        if (role == ATK_ROLE_NOTIFICATION && state == "showing" && on) {
            self->told.push_back({self->display_.now(), atk_object_get_name(object)});
        }
        if (role == ATK_ROLE_DIALOG && state == "busy") {
            self->told.push_back({self->display_.now(), on ? "busy" : "not busy"});
        }
        return TRUE;
    }

    platform::HeadlessDisplay& display_;
    gulong hook_;
};

// The square of each move 1..64 of the tour from nStart.
std::vector<int> SquaresInMoveOrder(int nStart) {
    std::vector<int> const moves = TourMoveNumbers(nStart);
    std::vector<int> squares(64);
    for (int square = 0; square < 64; ++square) {
        squares[static_cast<std::size_t>(moves[static_cast<std::size_t>(square)] - 1)] = square;
    }
    return squares;
}

// The replay is told move by move as it is shown, 600 ms apart, the first naming the start, then
// its end; the board is busy from its first pause to its end, while the focus stays on START.
TEST_F(AccessibleBoardTest, AReplayIsToldMoveByMoveWhileTheBoardIsBusy) {
    ToldListener listener(display);
    std::vector<int> const squares = SquaresInMoveOrder(19);
    Run({[&] { ClickBox(19); }, [&] { ClickControl(IDC_START); },
         [&] {
             EXPECT_EQ(GetFocus(), Control(IDC_START));
             EXPECT_FALSE(platform::user::is_busy(DialogWindow()));
         }});
    std::vector<Told> const& told = listener.told;
    ASSERT_EQ(told.size(), 67u) << "move 1, busy, 63 moves, the end, not busy";
    EXPECT_EQ(told[0].what, "Parcours depuis d3. 1, d3");
    EXPECT_EQ(told[1].what, "busy");
    EXPECT_EQ(told[1].at, told[0].at);
    for (int move = 2; move <= 64; ++move) {
        Told const& t = told[static_cast<std::size_t>(move)];
        std::string expected = std::to_string(move);
        expected.append(", ").append(SquareName(squares[static_cast<std::size_t>(move - 1)]));
        EXPECT_EQ(t.what, expected);
        EXPECT_EQ(t.at - told[0].at, platform::Milliseconds(600 * (move - 1))) << "move " << move;
    }
    EXPECT_EQ(told[65].what, kReplayDoneText);
    EXPECT_EQ(told[65].at - told[0].at, platform::Milliseconds(600 * 64));
    EXPECT_EQ(told.back().what, "not busy");
}

// A live display is told at its end alone: where the tour starts and how many moves it took.
TEST_F(AccessibleBoardTest, ALiveDisplayIsToldAtItsEnd) {
    ToldListener listener(display);
    Run({[&] { ClickControl(IDC_LIVE_DISPLAY); }, [&] { ClickBox(50); },
         [&] { ClickControl(IDC_START); }});
    ASSERT_EQ(listener.told.size(), 3u);
    EXPECT_EQ(listener.told[0].what, "busy") << "the search holds the thread with its repaints";
    EXPECT_EQ(listener.told[1].what, LiveDisplayDoneText(50, g_searchStats.nEnters));
    EXPECT_EQ(listener.told[2].what, "not busy");
}

// A count of moves is written as French writes numbers, in groups of three digits.
TEST(LiveDisplayDoneTextTest, GroupsTheDigitsByThree) {
    std::map<long, std::string> const counts{
        {63, "63"}, {999, "999"}, {1000, "1 000"}, {122540, "122 540"}, {1234567, "1 234 567"}};
    for (auto const& [count, written] : counts) {
        EXPECT_EQ(LiveDisplayDoneText(50, count),
                  "Parcours complet depuis c7, trouvé en " + written + " coups.");
    }
}

// After a tour the board's last child is a read-only text holding the tour in move order; it goes
// when the board is emptied.
TEST_F(AccessibleBoardTest, TheTourIsReadInMoveOrderUntilTheBoardIsEmptied) {
    std::vector<int> const squares = SquaresInMoveOrder(19);
    std::string expected = "Parcours depuis d3 :";
    for (int move = 1; move <= 64; ++move) {
        expected.append(" ").append(std::to_string(move)).append(" ");
        expected.append(SquareName(squares[static_cast<std::size_t>(move - 1)]));
        expected.append(move < 64 ? "," : ".");
    }
    auto note = [&]() -> std::string {
        AtkObject* board = Object(DialogWindow());
        gint const n = atk_object_get_n_accessible_children(board);
        AtkObject* last = atk_object_ref_accessible_child(board, n - 1);
        std::string text;
        if (n == 69 && atk_object_get_role(last) == ATK_ROLE_TEXT) {
            gchar* t = atk_text_get_text(ATK_TEXT(last), 0, -1);
            text = t;
            g_free(t);
            AtkStateSet* states = atk_object_ref_state_set(last);
            EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_READ_ONLY));
            EXPECT_FALSE(atk_state_set_contains_state(states, ATK_STATE_FOCUSED));
            g_object_unref(states);
        }
        g_object_unref(last);
        return text;
    };
    Run({[&] {
             EXPECT_EQ(note(), "") << "no tour shown yet";
             ClickBox(19);
         },
         [&] { ClickControl(IDC_START); },
         [&] {
             EXPECT_EQ(note(), expected);
             EXPECT_EQ(GetFocus(), Control(IDC_START));
             ClickControl(IDC_PROGRESS);
         },
         [&] {
             EXPECT_EQ(note(), expected) << "replayed again";
             ClickBox(5);
         },
         [&] { EXPECT_EQ(note(), "") << "the board emptied"; }});
}

// What a listener hears of the boxes: each text event with its virtual time, and the text that
// the events leave in each box.
struct BoxListener {
    struct Heard {
        platform::Milliseconds at;
        std::string box;
        std::string what;  // "+text" inserted, "-text" removed
    };
    platform::HeadlessDisplay* display = nullptr;
    std::vector<Heard> heard;
    std::map<std::string, std::string> model;

    static void OnInsert(AtkObject* box, gint, gint, gchar* text, BoxListener* self) {
        self->heard.push_back(
            {self->display->now(), atk_object_get_name(box), std::string("+") + text});
        self->model[atk_object_get_name(box)] = text;
    }
    static void OnRemove(AtkObject* box, gint, gint, gchar* text, BoxListener* self) {
        self->heard.push_back(
            {self->display->now(), atk_object_get_name(box), std::string("-") + text});
        self->model[atk_object_get_name(box)].clear();
    }
    void Watch(AtkObject* box) {
        g_signal_connect(box, "text-insert", G_CALLBACK(OnInsert), this);
        g_signal_connect(box, "text-remove", G_CALLBACK(OnRemove), this);
    }
};

class ListenedBoardTest : public AccessibleBoardTest {
protected:
    void SetUp() override {
        AccessibleBoardTest::SetUp();
        listener.display = &display;
    }
    void WatchBoxes() {
        for (int square = 0; square < 64; ++square) {
            listener.Watch(Object(Control(IDC_SQUARE_FIRST + square)));
        }
    }
    std::map<std::string, int> EventsPerBox() const {
        std::map<std::string, int> counts;
        for (BoxListener::Heard const& h : listener.heard) {
            ++counts[h.box];
        }
        return counts;
    }

    BoxListener listener;
};

// The headless clock stands still while the search holds the thread: each box is told of its
// first change at once and of the rest only when 50 ms have passed after the search.
TEST_F(ListenedBoardTest, ALiveDisplayTellsEachBoxOnceThenItsLastText) {
    Run({[&] {
             WatchBoxes();
             ClickControl(IDC_LIVE_DISPLAY);
             ClickBox(19);
         },
         [&] {
             Sleep(1000);  // the user's pause before pressing START
             listener.heard.clear();
             ClickControl(IDC_START);
         },
         [&] {
             std::map<std::string, int> const counts = EventsPerBox();
             EXPECT_EQ(counts.size(), 63u) << "every box but the start box, which keeps its 1";
             EXPECT_EQ(counts.count("d3"), 0u);
             for (auto const& [box, count] : counts) {
                 EXPECT_LE(count, 2) << box << " told more than one change during the search";
             }
             Sleep(50);
             for (int square = 0; square < 64; ++square) {
                 EXPECT_EQ(listener.model[SquareName(square)], BoxText(square))
                     << SquareName(square);
             }
         }});
}

// A replay writes one box per 600 ms: the listener hears each move as it is shown.
TEST_F(ListenedBoardTest, AReplayIsHeardMoveByMove) {
    std::vector<int> const tour = TourMoveNumbers(19);
    Run({[&] {
             WatchBoxes();
             ClickBox(19);
         },
         [&] {
             Sleep(1000);  // the user's pause before pressing START
             listener.heard.clear();
             ClickControl(IDC_START);
         }});
    ASSERT_EQ(listener.heard.size(), 65u) << "64 moves, and the start box's \"1\" replaced";
    EXPECT_EQ(listener.heard[0].what, "-1");
    EXPECT_EQ(listener.heard[0].box, "d3");
    for (int move = 1; move <= 64; ++move) {
        BoxListener::Heard const& h = listener.heard[static_cast<std::size_t>(move)];
        int const square =
            static_cast<int>(std::find(tour.begin(), tour.end(), move) - tour.begin());
        EXPECT_EQ(h.box, SquareName(square)) << "move " << move;
        EXPECT_EQ(h.what, "+" + std::to_string(move));
        EXPECT_EQ(h.at - listener.heard[1].at, platform::Milliseconds(600 * (move - 1)));
    }
}

}  // namespace
