/*
 * Drives the whole program on a headless display and reads back what a person would see. SetUp
 * installs the display as the user backend, so it has to come before Run, which hands over the
 * steps and returns when the application has ended. The steps find the dialog through the
 * application's main window, and the clicks and pixel checks turn a control's id into coordinates
 * on its surface. TourMoveNumbers works apart from this, on the engine's global board.
 */
#include "tests/window/program_fixture.h"

#include "engine/board.h"
#include "engine/tour_search.h"
#include "platform/framework/run_application.h"
#include "platform/testing/inspection.h"
#include "resources/resource.h"
#include "window/live_display.h"

void ProgramTest::SetUp() {
    platform::user::set_backend(&display);
    countsAtStart = platform::user::live_counts();
}

void ProgramTest::TearDown() {
    platform::user::set_backend(nullptr);
}

int ProgramTest::Run(std::vector<Step> steps) {
    display.script(std::move(steps));
    return platform::run_application(display);
}

CTourDlg& ProgramTest::Dialog() {
    CWnd* main = AfxGetThread()->GetMainWnd();
    EXPECT_NE(main, nullptr);
    return *static_cast<CTourDlg*>(main);
}

HWND ProgramTest::DialogWindow() {
    return Dialog().GetSafeHwnd();
}

HWND ProgramTest::Control(int id) {
    return GetDlgItem(DialogWindow(), id);
}

std::string ProgramTest::Text(int id) {
    CString text;
    Dialog().GetDlgItem(id)->GetWindowText(text);
    return text.str();
}

std::string ProgramTest::BoxText(int square) {
    return Text(SquareBoxId(square));
}

platform::SurfaceId ProgramTest::Surface() const {
    return display.find("Sautelon");
}

namespace {

// GetWindowRect gives screen coordinates and the callers pass them on unchanged, so clicks and
// pixel reads rely on the dialog's surface using those same coordinates.
POINT CentreOf(HWND wnd) {
    RECT rect{};
    GetWindowRect(wnd, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace

void ProgramTest::ClickControl(int id, platform::MouseButton button) {
    POINT const centre = CentreOf(Control(id));
    display.click(Surface(), centre.x, centre.y, button);
}

void ProgramTest::ClickBox(int square) {
    ClickControl(SquareBoxId(square));
}

// Alt+Space opens the system menu and the letter then picks the item in it, so the two keys must
// stay in this order.
void ProgramTest::ChooseAboutFromSystemMenu() {
    display.key(VK_SPACE, platform::kAlt);
    display.key('A');
}

COLORREF ProgramTest::BoxBackground(int square) const {
    RECT rect{};
    GetWindowRect(Control(SquareBoxId(square)), &rect);
    return display.pixel(Surface(), rect.left + 4, rect.top + 4);
}

bool ProgramTest::BoxHasPixel(int square, COLORREF colour) const {
    RECT rect{};
    GetWindowRect(Control(SquareBoxId(square)), &rect);
    for (int y = rect.top + 2; y < rect.bottom - 2; ++y) {
        for (int x = rect.left + 2; x < rect.right - 2; ++x) {
            // The colours must be equal, so a shade blended at a digit's edge does not count.
            if (display.pixel(Surface(), x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

COLORREF ProgramTest::ControlPixel(int id) const {
    RECT rect{};
    GetWindowRect(Control(id), &rect);
    return display.pixel(Surface(), rect.left + 4, rect.top + 4);
}

void platform::user::PrintTo(LiveCounts const& counts, std::ostream* out) {
    *out << "{windows " << counts.windows << ", dcs " << counts.dcs << ", brushes "
         << counts.brushes << ", fonts " << counts.fonts << ", icons " << counts.icons << ", menus "
         << counts.menus << "}";
}

std::vector<int> TourMoveNumbers(int nStart) {
    // With the live display off the hooks only test the flag, so the engine can run here alone.
    std::uint8_t const saved = g_bLiveDisplay;
    g_bLiveDisplay = 0;
    BeginTour(nStart);
    RunTourSearch(nStart);
    g_bLiveDisplay = saved;
    // The search leaves its result in the global g_squares, so the numbers are copied out before
    // BuildBoard sets the board up again for whatever runs next.
    std::vector<int> moves(kSquareCount);
    for (int s = 0; s < kSquareCount; ++s) {
        moves[s] = g_squares[s].m_nMoveNumber;
    }
    BuildBoard();
    return moves;
}
