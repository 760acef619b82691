// Runs the whole program on the headless display: the application object, its board dialog as
// the modal main window, and a script of steps that act as a person would and check the state.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/afx.h"
#include "platform/testing/inspection.h"
#include "tests/support/headless_driver.h"
#include "window/tour_dlg.h"

class ProgramTest : public ::testing::Test {
public:
    using Step = test::HeadlessDriver::Step;

    void SetUp() override;
    void TearDown() override;

    // Runs the program with these steps; returns its exit code when it has ended.
    int Run(std::vector<Step> steps);

    // Inside a step: the board dialog and its parts.
    static CTourDlg& Dialog();
    static HWND DialogWindow();
    static HWND Control(int id);
    static std::string Text(int id);
    static std::string BoxText(int square);
    platform::SurfaceId Surface() const;

    // A person's actions, queued for the loop.
    void ClickControl(int id, platform::MouseButton button = platform::MouseButton::left);
    void ClickBox(int square);
    void ChooseAboutFromSystemMenu();

    // The colour of a box's background, read off the screen well inside its border.
    COLORREF BoxBackground(int square) const;
    // True when some pixel inside the box's border has that colour (its digits).
    bool BoxHasPixel(int square, COLORREF colour) const;
    COLORREF ControlPixel(int id) const;

    test::HeadlessDriver display;
    platform::user::LiveCounts countsAtStart{};
};

namespace platform::user {
// Readable live counts in test failures.
void PrintTo(LiveCounts const& counts, std::ostream* out);
}  // namespace platform::user

// The tour from nStart as the engine gives it: move number of every square.
std::vector<int> TourMoveNumbers(int nStart);
