// Small dialogs made for the tests of the window services, a dialog procedure that records what
// it receives and lets a test answer messages, and a fixture on the headless display.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/testing/inspection.h"
#include "platform/user/user.h"
#include "tests/support/headless_driver.h"

namespace test {

// Control templates, positions and sizes in dialog units.
platform::DialogItemTemplate Edit(int id, short x, short y, short cx, short cy,
                                  DWORD style = WS_VISIBLE | WS_BORDER | ES_CENTER);
platform::DialogItemTemplate Button(int id, std::string text, short x, short y, short cx, short cy,
                                    DWORD style = WS_VISIBLE | WS_TABSTOP);
platform::DialogItemTemplate CheckBox(int id, std::string text, short x, short y, short cx,
                                      short cy, DWORD style = WS_VISIBLE | WS_TABSTOP);
platform::DialogItemTemplate Static(std::string text, short x, short y, short cx, short cy,
                                    DWORD style = WS_VISIBLE | SS_LEFT);
platform::DialogItemTemplate StaticIcon(int icon, short x, short y);

// A dialog of cx x cy units with "MS Sans Serif" 8 points and these controls.
platform::DialogTemplate Dialog(std::string caption, short cx, short cy,
                                std::vector<platform::DialogItemTemplate> items,
                                bool extended = false);
// Registers the template under a new id and gives the id.
int Register(platform::DialogTemplate dialog);

// A two-image icon group registered for the tests (green square, transparent corner).
inline constexpr int kTestIcon = 900;

struct Message {
    HWND wnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// A modal dialog run by a test. Every message it receives is logged; `answer` may take one (a
// value) or leave it (nullopt) to the defaults: WM_INITDIALOG gives `init_result`, WM_COMMAND
// IDOK / IDCANCEL end the dialog with that id, everything else goes to DefDlgProcA.
class TestDialog {
public:
    using Answer = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

    explicit TestDialog(int templateId) : template_id_(templateId) {}

    INT_PTR Run(HWND owner = nullptr);

    HWND hwnd = nullptr;
    std::vector<Message> log;
    Answer answer;
    LRESULT init_result = TRUE;

    std::vector<Message> Received(UINT message) const;
    // WM_COMMAND notifications with that code, as control ids in order.
    std::vector<int> Notifications(WORD code) const;

private:
    static LRESULT Procedure(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);

    int template_id_;
};

class UserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `dialog` with the steps as the display's idle script.
    INT_PTR Run(TestDialog& dialog, std::vector<test::HeadlessDriver::Step> steps,
                HWND owner = nullptr);

    // The centre of a window in its top-level window's client (= surface) coordinates.
    static POINT Centre(HWND wnd);
    void Click(HWND wnd, platform::MouseButton button = platform::MouseButton::left);
    COLORREF Pixel(HWND top, int x, int y) const;

    test::HeadlessDriver display;
    platform::user::LiveCounts counts_at_start{};
};

}  // namespace test
