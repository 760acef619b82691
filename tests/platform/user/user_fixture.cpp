/*
 * Provides the dialogs and the fixture that the window service tests share. The builders fill in
 * templates, and Register puts them into the global resources under a new id. TestDialog runs such
 * a template modally, with a procedure that logs each message, offers it to the test's handler and
 * then applies defaults. UserTest installs the scripted display as the backend, queues the steps
 * before the modal run starts, and checks at the end that the live object counts are back where
 * they began.
 */
#include "tests/platform/user/user_fixture.h"
#include "platform/testing/inspection.h"

#include <map>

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
    // The child style is added here for every control, so callers pass only the styles that
    // differ.
    item.style = WS_CHILD | style;
    return item;
}

}  // namespace

platform::DialogItemTemplate Edit(int id, short x, short y, short cx, short cy, DWORD style) {
    return Item(platform::ControlClass::edit, id, "", x, y, cx, cy, style);
}

platform::DialogItemTemplate Button(int id, std::string text, short x, short y, short cx, short cy,
                                    DWORD style) {
    return Item(platform::ControlClass::button, id, std::move(text), x, y, cx, cy, style);
}

platform::DialogItemTemplate CheckBox(int id, std::string text, short x, short y, short cx,
                                      short cy, DWORD style) {
    // The automatic style makes the box toggle its own check mark when clicked, so the dialog
    // procedure need not do it.
    return Item(platform::ControlClass::button, id, std::move(text), x, y, cx, cy,
                style | BS_AUTOCHECKBOX);
}

platform::DialogItemTemplate Static(std::string text, short x, short y, short cx, short cy,
                                    DWORD style) {
    return Item(platform::ControlClass::static_text, IDC_STATIC, std::move(text), x, y, cx, cy,
                style);
}

platform::DialogItemTemplate StaticIcon(int icon, short x, short y) {
    platform::DialogItemTemplate item = Item(platform::ControlClass::static_text, IDC_STATIC, "", x,
                                             y, 20, 20, WS_VISIBLE | SS_ICON);
    item.icon_resource = icon;
    return item;
}

platform::DialogTemplate Dialog(std::string caption, short cx, short cy,
                                std::vector<platform::DialogItemTemplate> items, bool extended) {
    platform::DialogTemplate dialog;
    dialog.extended = extended;
    // DS_SETFONT is what makes the point size and face name below apply to the dialog.
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    dialog.cx = cx;
    dialog.cy = cy;
    dialog.caption = std::move(caption);
    dialog.point_size = 8;
    dialog.face = "MS Sans Serif";
    dialog.items = std::move(items);
    return dialog;
}

// Ids count up from 5000 and are not given back, and each call adds another template. Callers that
// need the same dialog repeatedly keep the id in a static.
int Register(platform::DialogTemplate dialog) {
    static int next_id = 5000;
    int const id = next_id++;
    platform::Resources::instance().add_dialog(id, std::move(dialog));
    return id;
}

namespace {

platform::IconImage SquareImage(int size) {
    platform::IconImage image;
    image.width = size;
    image.height = size;
    image.palette[1] = RGB(0, 128, 0);
    for (int y = 0; y < size; ++y) {
        std::string row(static_cast<std::size_t>(size), '1');
        // Each character stands for one pixel: '1' is the green palette entry and '.' is
        // transparent. For size 16 the first row is a dot and fifteen ones, and the other fifteen
        // rows are all ones.
        row[0] = y == 0 ? '.' : '1';  // the top-left pixel is transparent
        image.rows.push_back(row);
    }
    return image;
}

void RegisterTestIcon() {
    // The resources outlive a single test, so SetUp reaches this again for each one. The check
    // adds the icon group only the first time.
    if (platform::Resources::instance().icon_group(kTestIcon) == nullptr) {
        platform::IconGroup group;
        group.images = {SquareImage(32), SquareImage(16)};
        platform::Resources::instance().add_icon_group(kTestIcon, std::move(group));
    }
}

}  // namespace

// The object travels as the initialization parameter, from which Procedure picks it up at
// WM_INITDIALOG. The call blocks until the dialog ends, so the object must stay alive only that
// long.
INT_PTR TestDialog::Run(HWND owner) {
    return platform::user::dialog_box(template_id_, owner, &TestDialog::Procedure,
                                      reinterpret_cast<LPARAM>(this));
}

std::vector<Message> TestDialog::Received(UINT message) const {
    std::vector<Message> found;
    for (Message const& m : log) {
        if (m.message == message) {
            found.push_back(m);
        }
    }
    return found;
}

std::vector<int> TestDialog::Notifications(WORD code) const {
    std::vector<int> ids;
    for (Message const& m : Received(WM_COMMAND)) {
        if (HIWORD(m.wParam) == code) {
            // The cast to short restores negative ids: a control with id -1 arrives as 65535 in
            // the low word and is reported as -1 again.
            ids.push_back(static_cast<short>(LOWORD(m.wParam)));
        }
    }
    return ids;
}

LRESULT TestDialog::Procedure(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The running dialogs by handle, as a program's framework keeps its window objects: from
    // WM_INITDIALOG, which brings the object, to WM_NCDESTROY, after which the handle is dead.
    static std::map<HWND, TestDialog*> running;
    if (message == WM_INITDIALOG) {
        running[wnd] = reinterpret_cast<TestDialog*>(lParam);
        running[wnd]->hwnd = wnd;
    }
    auto const found = running.find(wnd);
    // Messages that arrive before WM_INITDIALOG have no object yet. They get the default handling
    // and do not appear in the log.
    if (found == running.end()) {
        return DefDlgProcA(wnd, message, wParam, lParam);
    }
    TestDialog* const self = found->second;
    if (message == WM_NCDESTROY) {
        // The entry goes before the handler runs, but self was copied out first, so this last
        // message is still logged and offered to the handler.
        running.erase(found);
    }
    // Logging comes before the handler, so Received also reports messages that the handler answers
    // itself.
    self->log.push_back({wnd, message, wParam, lParam});
    if (self->answer) {
        // Only nullopt means unanswered. A returned 0 is an answer and stops the default handling
        // below.
        if (std::optional<LRESULT> const result = self->answer(wnd, message, wParam, lParam)) {
            return *result;
        }
    }
    if (message == WM_INITDIALOG) {
        return self->init_result;
    }
    // Lets OK and Cancel close a dialog without a handler of its own, with the button's id as the
    // result of Run.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(wnd, LOWORD(wParam));
        return 0;
    }
    return DefDlgProcA(wnd, message, wParam, lParam);
}

void UserTest::SetUp() {
    // The backend comes first because the calls that follow, and the tests themselves, work
    // through it.
    platform::user::set_backend(&display);
    // Icons are shared for the whole run: load the test icon before counting.
    RegisterTestIcon();
    LoadIconA(kTestIcon);
    counts_at_start = platform::user::live_counts();
}

void UserTest::TearDown() {
    // The counts are compared while the backend is still installed, and it is detached only
    // afterwards. A window, menu or other counted object left over fails the test that made it.
    EXPECT_EQ(platform::user::live_counts(), counts_at_start) << "something was left alive";
    platform::user::set_backend(nullptr);
}

INT_PTR UserTest::Run(TestDialog& dialog, std::vector<test::HeadlessDriver::Step> steps,
                      HWND owner) {
    // The steps must be queued first, since the dialog's run does not return until one of them, or
    // the dialog itself, ends it.
    display.script(std::move(steps));
    return dialog.Run(owner);
}

POINT UserTest::Centre(HWND wnd) {
    RECT rect{};
    GetWindowRect(wnd, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void UserTest::Click(HWND wnd, platform::MouseButton button) {
    // The centre of the window's rectangle is used directly as a point on the surface that shows
    // the window, which for a control is its dialog's surface.
    POINT const centre = Centre(wnd);
    display.click(platform::user::surface_of(wnd), centre.x, centre.y, button);
}

COLORREF UserTest::Pixel(HWND top, int x, int y) const {
    return display.pixel(platform::user::surface_of(top), x, y);
}

}  // namespace test
