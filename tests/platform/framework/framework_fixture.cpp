/*
 * Registers the resources the framework tests need and drives one application run per call on a
 * headless display. SetUp attaches the display and then records the live object counts; Run hands
 * the display its script and enters the application, whose InitInstance calls the test's own
 * callback. TearDown releases the shared icons, compares the counts with those of SetUp and
 * detaches the display, in that order. Resources are registered once per process and stay for
 * later tests.
 */
#include "tests/platform/framework/framework_fixture.h"
#include "platform/framework/run_application.h"
#include "platform/testing/inspection.h"

namespace test {

namespace {

platform::DialogItemTemplate Item(platform::ControlClass kind, int id, std::string text, short x,
                                  short y, short cx, short cy, DWORD style) {
    platform::DialogItemTemplate item;
    item.control_class = kind;
    item.id = id;
    item.text = std::move(text);
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.style = WS_CHILD | WS_VISIBLE | style;
    return item;
}

void RegisterTestResources() {
    platform::Resources& resources = platform::Resources::instance();
    // SetUp comes here before each test, but the resources belong to the whole process, so the
    // icon group is added only when absent.
    if (resources.icon_group(kTestIcon) == nullptr) {
        platform::IconImage image;
        image.width = image.height = 32;
        image.palette[2] = RGB(0, 0, 128);
        image.rows.assign(32, std::string(32, '2'));
        // The small image copies the palette of the large one; its size and rows are then replaced
        // together, so that there are 16 rows of 16 characters to match.
        platform::IconImage small = image;
        small.width = small.height = 16;
        small.rows.assign(16, std::string(16, '2'));
        resources.add_icon_group(kTestIcon, {0, {image, small}});
    }
}

}  // namespace

int FrameworkDialog() {
    // The initialiser of the static runs once, so later calls return 7000 without adding the
    // template again.
    static int const id = [] {
        platform::DialogTemplate t;
        t.extended = true;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        t.cx = 200;
        t.cy = 80;
        t.caption = "Cadre";
        t.face = "MS Sans Serif";
        t.items = {
            Item(platform::ControlClass::button, kCheck, "Case", 5, 5, 60, 14,
                 WS_TABSTOP | BS_AUTOCHECKBOX),
            Item(platform::ControlClass::edit, kBox, "", 5, 25, 40, 14, WS_BORDER | ES_CENTER),
            Item(platform::ControlClass::button, kButton, "Un", 70, 5, 40, 14, WS_TABSTOP),
        };
        for (int box = kFirstBox; box <= kLastBox; ++box) {
            // Boxes step by 25 units and are 22 wide, leaving gaps of 3: box 200 is at x = 5, box
            // 203 at 5 + 25 * 3 = 80.
            t.items.push_back(Item(platform::ControlClass::edit, box, "",
                                   static_cast<short>(5 + 25 * (box - kFirstBox)), 45, 22, 14,
                                   WS_BORDER | ES_CENTER));
        }
        platform::Resources::instance().add_dialog(7000, std::move(t));
        return 7000;
    }();
    return id;
}

BOOL TestApp::InitInstance() {
    // Calling an empty std::function throws, so a test that sets no callback skips it.
    if (init) {
        init();
    }
    // FALSE tells the framework not to enter the main message loop: whatever a test shows must run
    // inside the callback, as a modal dialog does.
    return FALSE;
}

int TestApp::ExitInstance() {
    return exit_code;
}

MessageMap const* TestApp::GetMessageMap() const {
    static MessageMap const map{&CWinApp::ClassMessageMap(),
                                {MapCommand(0, kAppCommand, &TestApp::OnAppCommand),
                                 MapCommand(0, ID_HELP, &CWinApp::OnHelp)}};
    return &map;
}

void FrameworkTest::SetUp() {
    RegisterTestResources();
    platform::user::set_backend(&display);
    // Counted last, so that anything the registration or the backend creates belongs to the
    // baseline and is not reported as left alive.
    counts_at_start = platform::user::live_counts();
}

void FrameworkTest::TearDown() {
    // Shared icons live until the program ends; a test that ran no program ends it here.
    platform::user::release_shared_icons();
    EXPECT_EQ(platform::user::live_counts(), counts_at_start) << "something was left alive";
    platform::user::set_backend(nullptr);
}

int FrameworkTest::Run(std::vector<test::HeadlessDriver::Step> steps) {
    // The script must be in place before the run, which returns only when the application has
    // ended.
    display.script(std::move(steps));
    return platform::run_application(display);
}

void FrameworkTest::Click(HWND wnd, platform::MouseButton button) {
    RECT rect{};
    GetWindowRect(wnd, &rect);
    display.click(platform::user::surface_of(wnd), (rect.left + rect.right) / 2,
                  (rect.top + rect.bottom) / 2, button);
}

}  // namespace test
