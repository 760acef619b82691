// An application object and small dialogs made for the framework's tests, run on the headless
// display through platform::run_application.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/afx.h"
#include "platform/testing/inspection.h"
#include "tests/support/headless_driver.h"

namespace test {

inline constexpr int kCheck = 100;
inline constexpr int kBox = 101;
inline constexpr int kButton = 102;
inline constexpr int kFirstBox = 200;  // a range of boxes 200..203
inline constexpr int kLastBox = 203;
inline constexpr UINT kAppCommand = 0x8123;
inline constexpr int kTestIcon = 901;

// A dialog with a check box, a box, a push button and four boxes in a range.
int FrameworkDialog();

// The application object of a test: InitInstance runs `init`; its map adds a command of its own
// and, as a program does, binds ID_HELP to CWinApp::OnHelp.
class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("test") {}

    BOOL InitInstance() override;
    int ExitInstance() override;
    MessageMap const* GetMessageMap() const override;

    std::function<void()> init;
    int exit_code = 0;
    int app_commands = 0;

private:
    void OnAppCommand() { ++app_commands; }
};

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the application with the steps as the display's idle script; gives the exit code.
    int Run(std::vector<test::HeadlessDriver::Step> steps);
    void Click(HWND wnd, platform::MouseButton button = platform::MouseButton::left);

    test::HeadlessDriver display;
    TestApp app;
    platform::user::LiveCounts counts_at_start{};
};

}  // namespace test
