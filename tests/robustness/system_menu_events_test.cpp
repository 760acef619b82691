// Display events that come while a system menu is open: the window manager minimises or restores
// the board, the focus leaves and comes back, the user turns to the board while the About box's
// menu is open. Each was found by the random sessions; the menu must not lose them.
#include <gtest/gtest.h>

#include "platform/constants.h"
#include "resources/resource.h"
#include "tests/robustness/session_expect.h"
#include "tests/window/program_fixture.h"

namespace robustness {
namespace {

struct MenuCase {
    char const* name;
    std::vector<Event> events;
};

void PrintTo(MenuCase const& c, std::ostream* out) {
    *out << c.name;
}

class SystemMenuEventsTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(SystemMenuEventsTest, ReachTheProgram) {
    ExpectEveryCheckHolds(GetParam().events);
}

MenuCase const kCases[] = {
    {"minimised_while_the_board_menu_is_open", {Key{VK_SPACE, platform::kAlt}, Minimise{}}},
    {"restored_while_the_minimised_board_menu_is_open",
     {Minimise{}, Key{VK_SPACE, platform::kAlt}, Restore{}}},
    {"restored_after_a_right_click_on_the_minimised_board",
     {Minimise{}, ClickAt{Target::board, 10, 10, MouseButton::right}, Restore{}}},
    {"board_minimised_while_the_about_menu_is_open",
     {SystemMenu{false, MenuChoice::about_letter, 0}, Key{VK_SPACE, platform::kAlt}, Minimise{}}},
    // The menu ignores the board's focus and close requests: the session never ends.
    {"board_focused_while_the_menu_of_the_unfocused_about_box_is_open",
     {SystemMenu{false, MenuChoice::about_letter, 0}, FocusOut{},
      ClickAt{Target::newest, 5, 5, MouseButton::right}, FocusIn{Target::board}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SystemMenuEventsTest, ::testing::ValuesIn(kCases),
                         [](auto const& info) { return std::string(info.param.name); });

using SystemMenuFocusTest = ProgramTest;

TEST_F(SystemMenuFocusTest, FocusLeavingWhileTheMenuIsOpenChoosesTheBoxAgainOnReturn) {
    Run({[&] { ClickBox(33); }, [&] { display.type("7"); },
         [&] { display.key(VK_SPACE, platform::kAlt); }, [&] { display.focus_out(Surface()); },
         [&] { display.focus_in(Surface()); },
         [&] {
             EXPECT_EQ(BoxText(33), "1");
             EXPECT_EQ(GetFocus(), Control(SquareBoxId(33)));
         }});
}

}  // namespace
}  // namespace robustness
