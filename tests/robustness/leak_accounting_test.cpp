// The live objects of the layer (windows, DCs, brushes, fonts, icons, menus) come back to where
// they were when the About box closes, however it is closed, and when the program ends, whatever
// it did before.
#include <gtest/gtest.h>

#include "platform/testing/inspection.h"
#include "platform/user/user.h"
#include "resources/resource.h"
#include "tests/robustness/invariants.h"
#include "tests/window/program_fixture.h"

namespace robustness {
namespace {

using Action = std::function<void(ProgramTest&, test::HeadlessDriver&)>;

// The name becomes the suffix of the test's name, where GoogleTest takes letters, digits and
// underscores and wants no duplicates.
struct Ending {
    char const* name;
    Action end;
};

// Aims at the centre of the OK button of whichever window is active, so the About box has to be
// open and active when this runs.
void ClickOk(ProgramTest&, test::HeadlessDriver& display) {
    RECT rect{};
    GetWindowRect(GetDlgItem(GetActiveWindow(), IDOK), &rect);
    display.click(display.active(), (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

Ending const kAboutEndings[] = {
    {"enter", [](ProgramTest&, test::HeadlessDriver& d) { d.key(VK_RETURN); }},
    {"escape", [](ProgramTest&, test::HeadlessDriver& d) { d.key(VK_ESCAPE); }},
    {"space_on_ok", [](ProgramTest&, test::HeadlessDriver& d) { d.key(VK_SPACE); }},
    {"close_box", [](ProgramTest&, test::HeadlessDriver& d) { d.close(d.active()); }},
    {"alt_f4", [](ProgramTest&, test::HeadlessDriver& d) { d.key(VK_F4, platform::kAlt); }},
    {"system_menu_close",
     [](ProgramTest&, test::HeadlessDriver& d) {
         // Alt+Space opens the box's system menu and F then picks the close entry by its letter,
         // so the two keys must come in this order.
         d.key(VK_SPACE, platform::kAlt);
         d.key('F');
     }},
    {"ok_clicked", ClickOk},
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(Ending const& ending, std::ostream* out) {
    *out << ending.name;
}

class AboutClosingTest : public ProgramTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(AboutClosingTest, GivesBackWhatOpeningItTook) {
    // Filled in the second step and compared in the fourth, so it has to outlive Run, whose steps
    // hold it by reference.
    platform::user::LiveCounts before;
    Run({[&] {
             ClickBox(8);
             ClickControl(IDC_START);  // the ramp's brushes, made before the About box opens
         },
         [&] {
             // Sampled just before the box opens, so the brushes that the replay left behind are
             // in both counts and do not pass for a leak of the box.
             before = platform::user::live_counts();
             ChooseAboutFromSystemMenu();
         },
         [&] {
             ASSERT_NE(display.find("A propos de Sautelon"), platform::kNoSurface);
             EXPECT_NE(platform::user::live_counts(), before) << "the About box holds objects";
             // The ending has a step to itself and the counts are read in the next one, once the
             // closing has been handled.
             GetParam().end(*this, display);
         },
         [&] {
             EXPECT_EQ(display.find("A propos de Sautelon"), platform::kNoSurface);
             EXPECT_EQ(platform::user::live_counts(), before)
                 << Describe(platform::user::live_counts()) << " after, " << Describe(before)
                 << " before";
         }});
    // Run is back, so the program has ended and the brushes of the replay must be gone too, unlike
    // in the comparison with before.
    EXPECT_EQ(platform::user::live_counts(), countsAtStart);
}

INSTANTIATE_TEST_SUITE_P(Endings, AboutClosingTest, ::testing::ValuesIn(kAboutEndings),
                         [](auto const& info) { return std::string(info.param.name); });

// Each action becomes one step of the run. An empty list starts and ends the program with nothing
// in between.
struct Use {
    char const* name;
    std::vector<Action> steps;
};

void PrintTo(Use const& use, std::ostream* out) {
    *out << use.name;
}

// Some uses stop with something still open, an About box or a system menu, so that ending the
// program has to take it down as well.
Use const kUses[] = {
    {"nothing", {}},
    {"a_replay",
     {[](ProgramTest& t, auto&) { t.ClickBox(45); },
      [](ProgramTest& t, auto&) { t.ClickControl(IDC_START); }}},
    {"a_live_search",
     {[](ProgramTest& t, auto&) { t.ClickControl(IDC_LIVE_DISPLAY); },
      [](ProgramTest& t, auto&) { t.ClickBox(1); },
      [](ProgramTest& t, auto&) { t.ClickControl(IDC_START); }}},
    {"the_about_box_left_open",
     {[](ProgramTest& t, auto&) { t.ClickControl(IDC_START); },
      [](ProgramTest& t, auto&) { t.ChooseAboutFromSystemMenu(); }}},
    {"minimised", {[](ProgramTest& t, test::HeadlessDriver& d) { d.minimise(t.Surface()); }}},
    {"a_system_menu_left_open",
     {[](ProgramTest&, test::HeadlessDriver& d) { d.key(VK_SPACE, platform::kAlt); }}},
    {"closed_during_a_replay", {[](ProgramTest& t, test::HeadlessDriver& d) {
         // Armed before the click, so that the close request comes during the first pause of the
         // replay that PROGRESS starts.
         d.on_next_sleep([&t, &d] { d.close(t.Surface()); });
         t.ClickControl(IDC_PROGRESS);
     }}},
};

class ProgramEndTest : public ProgramTest, public ::testing::WithParamInterface<Use> {};

TEST_P(ProgramEndTest, GivesBackEverything) {
    std::vector<Step> steps;
    for (Action const& action : GetParam().steps) {
        // The step keeps a reference to the action, which is an element of the parameter and
        // outlives Run. The steps run inside Run, not in this loop.
        steps.push_back([this, &action] { action(*this, display); });
    }
    Run(steps);
    // Separate from the counts: the display itself must hold no surface either, even where a menu
    // or the About box was left open.
    EXPECT_TRUE(display.surfaces().empty());
    EXPECT_EQ(platform::user::live_counts(), countsAtStart)
        << Describe(platform::user::live_counts()) << " after, " << Describe(countsAtStart)
        << " at the start";
}

INSTANTIATE_TEST_SUITE_P(Uses, ProgramEndTest, ::testing::ValuesIn(kUses),
                         [](auto const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace robustness
