// CDialog and CWnd on the headless display: data exchange, the base OnInitDialog, OnOK and
// OnCancel, dispatch through the message map and Default(), colouring, wrappers of windows,
// owners, commands routed to the application, painting while minimised and the system menu.
#include <cstring>
#include <string>

#include "platform/testing/fault_injection.h"
#include "platform/testing/inspection.h"
#include "tests/platform/framework/framework_fixture.h"

namespace test {
namespace {

// A multiple of 16, because OnSysCommand masks the low four bits, which the system uses for
// itself, and below 0xF000, where the system's own commands begin.
constexpr UINT kOwnCommand = 0x0020;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kNavy = RGB(0, 0, 128);

// A dialog that records what reaches it and can be told how to answer. The members are public so
// that the steps given to Run can set and read them while the modal loop is running.
class TestDlg : public CDialog {
public:
    explicit TestDlg(CWnd* parent = nullptr) : CDialog(FrameworkDialog(), parent) {}

    // The map is built once for the class and links to CDialog's, where a message without an entry
    // here is looked up next.
    MessageMap const* GetMessageMap() const override {
        static MessageMap const map{
            &CDialog::ClassMessageMap(),
            {MapMessage(WM_SYSCOMMAND, &TestDlg::OnSysCommand),
             MapMessage(WM_PAINT, &TestDlg::OnPaint), MapCtlColor(&TestDlg::OnCtlColor),
             MapCommand(BN_CLICKED, kButton, &TestDlg::OnButton),
             MapCommandRange(EN_SETFOCUS, kFirstBox, kLastBox, &TestDlg::OnBoxFocus)}};
        return &map;
    }

    int m_nCheck = 0;
    BOOL init_result = TRUE;
    // One entry for each data exchange: FALSE when the members were loaded into the controls, TRUE
    // when the controls were saved.
    std::vector<BOOL> exchanges;
    std::vector<UINT> boxes;
    std::vector<UINT> system_commands;
    std::vector<UINT> kinds;
    HBRUSH box_brush = nullptr;  // when set, kBox paints with it
    std::function<void()> on_button;
    int buttons = 0;
    std::vector<MSG> pre_translated;
    // Zero is no key's code, so by default nothing is taken.
    UINT take_key = 0;  // PreTranslateMessage takes this key's WM_KEYDOWN

    // The message is copied before the decision, so keys taken here are recorded too. TRUE ends
    // its handling: neither the dialog manager nor the control gets it.
    BOOL PreTranslateMessage(MSG* message) override {
        pre_translated.push_back(*message);
        if (message->message == WM_KEYDOWN && message->wParam == take_key) {
            return TRUE;
        }
        return CDialog::PreTranslateMessage(message);
    }

protected:
    // The same call serves both directions, since DDX_Check reads the direction from the exchange
    // object.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Check(dx, kCheck, m_nCheck);
        exchanges.push_back(dx->m_bSaveAndValidate);
    }
    BOOL OnInitDialog() override {
        // The base loads the members into the controls. Its result is dropped in favour of the
        // test's own, which tells the dialog manager whether to set the first focus.
        CDialog::OnInitDialog();
        return init_result;
    }

private:
    void OnButton() {
        // The click is counted first, because on_button may run another modal dialog and return
        // only when that has ended.
        ++buttons;
        if (on_button) {
            on_button();
        }
    }
    void OnBoxFocus(UINT id) { boxes.push_back(id); }
    void OnSysCommand(UINT id, LPARAM) {
        system_commands.push_back(id);
        // Default() carries on with the message now being handled, so it takes no arguments. The
        // test's own command stops here, as the system knows nothing of it.
        if ((id & 0xFFF0) != kOwnCommand) {
            Default();
        }
    }
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
        kinds.push_back(kind);
        // GetDlgItem gives the same wrapper for the same window, so comparing pointers is enough
        // to recognise the box. The background colour is set as well as the brush, since text is
        // drawn on the former and the rest filled with the latter.
        if (box_brush != nullptr && wnd != nullptr && wnd == GetDlgItem(kBox)) {
            dc->SetBkColor(kRed);
            return box_brush;
        }
        return CDialog::OnCtlColor(dc, wnd, kind);
    }
    void OnPaint() {
        // Default() does the whole painting of a normal window, including its own begin and end of
        // paint, so CPaintDC is created only on the other path.
        if (!IsIconic()) {
            Default();
            return;
        }
        CPaintDC dc(this);
        // The background comes first, because the icon drawn next covers just its own 32 by 32
        // pixels.
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        dc.DrawIcon(2, 2, AfxGetApp()->LoadIcon(kTestIcon));
    }
};

using DialogTest = FrameworkTest;

// One way of ending the dialog, with the result that DoModal must give. The action gets the
// fixture, the display and the dialog, and uses what it needs.
struct Ending {
    char const* name;
    std::function<void(FrameworkTest&, test::HeadlessDriver&, TestDlg&)> act;
    INT_PTR result;
    int check_after;  // the member after the end
};

// The test library finds this by its name and prints the case by it instead of dumping the bytes
// of the structure.
void PrintTo(Ending const& c, std::ostream* out) {
    *out << c.name;
}

class EndingTest : public FrameworkTest, public ::testing::WithParamInterface<Ending> {};

// The member starts at 1, the base OnInitDialog loads it into the check box, the user unticks the
// box, and the dialog ends: OnOK saves the box into the member, OnCancel does not.
TEST_P(EndingTest, OnOkSavesAndOnCancelDoesNot) {
    TestDlg dlg;
    dlg.m_nCheck = 1;
    INT_PTR result = 0;
    // DoModal blocks inside InitInstance, and the steps given to Run are played from its loop; the
    // checks after Run therefore see the dialog already ended.
    app.init = [&] { result = dlg.DoModal(); };
    Run({[&] {
             EXPECT_EQ(IsDlgButtonChecked(dlg.GetSafeHwnd(), kCheck), BST_CHECKED);
             Click(GetDlgItem(dlg.GetSafeHwnd(), kCheck));
         },
         [&] {
             EXPECT_EQ(dlg.m_nCheck, 1) << "not saved before the end";
             GetParam().act(*this, display, dlg);
         }});
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(dlg.m_nCheck, GetParam().check_after);
    EXPECT_EQ(dlg.exchanges.front(), FALSE) << "OnInitDialog loads first";
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

// The box is unticked by then, so a saving end leaves 0 in the member and the others leave the 1
// it had. EndDialog called directly goes past OnOK: nothing is saved, and its 17 comes back
// unchanged.
Ending const kEndings[] = {
    {"enter_is_ok", [](auto&, auto& d, auto&) { d.key(VK_RETURN); }, IDOK, 0},
    {"ok_command", [](auto&, auto&, auto& dlg) { dlg.SendMessage(WM_COMMAND, IDOK, 0); }, IDOK, 0},
    {"escape_is_cancel", [](auto&, auto& d, auto&) { d.key(VK_ESCAPE); }, IDCANCEL, 1},
    {"close_box_is_cancel",
     [](auto&, auto& d, auto& dlg) { d.close(platform::user::surface_of(dlg.GetSafeHwnd())); },
     IDCANCEL, 1},
    {"alt_f4_is_cancel", [](auto&, auto& d, auto&) { d.key(VK_F4, platform::kAlt); }, IDCANCEL, 1},
    {"end_dialog", [](auto&, auto&, auto& dlg) { dlg.EndDialog(17); }, 17, 1},
};

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Endings, EndingTest, ::testing::ValuesIn(kEndings),
                         [](auto const& info) { return std::string(info.param.name); });

TEST_F(DialogTest, OnInitDialogsResultDecidesTheFirstFocus) {
    for (BOOL const init_result : {TRUE, FALSE}) {
        TestDlg dlg;
        dlg.init_result = init_result;
        HWND focus = nullptr;
        HWND check = nullptr;
        app.init = [&] { dlg.DoModal(); };
        Run({[&] {
            focus = GetFocus();
            check = GetDlgItem(dlg.GetSafeHwnd(), kCheck);
            dlg.EndDialog(IDOK);
        }});
        // The check box is the control that gets the first focus by default. With FALSE the dialog
        // manager leaves the focus alone, so it must not be there.
        EXPECT_EQ(focus == check, init_result == TRUE);
    }
}

TEST_F(DialogTest, TheMapTakesClicksAndTheBoxRangeWithItsIds) {
    TestDlg dlg;
    app.init = [&] { dlg.DoModal(); };
    Run({[&] {
             Click(GetDlgItem(dlg.GetSafeHwnd(), kButton));
             // Clicking a box gives it the focus, and its EN_SETFOCUS goes through the range
             // entry, which hands the box's id to the handler. The last box belongs to the range.
             Click(GetDlgItem(dlg.GetSafeHwnd(), kFirstBox + 2));
             Click(GetDlgItem(dlg.GetSafeHwnd(), kBox));  // outside the range
             Click(GetDlgItem(dlg.GetSafeHwnd(), kLastBox));
         },
         [&] { dlg.EndDialog(IDOK); }});
    EXPECT_EQ(dlg.buttons, 1);
    EXPECT_EQ(dlg.boxes, (std::vector<UINT>{kFirstBox + 2, kLastBox}));
}

TEST_F(DialogTest, DefaultCarriesOnTheSystemCommandBeingHandled) {
    TestDlg dlg;
    INT_PTR result = 0;
    app.init = [&] { result = dlg.DoModal(); };
    Run({[&] { dlg.SendMessage(WM_SYSCOMMAND, kOwnCommand, 0); },
         [&] {
             EXPECT_NE(dlg.GetSafeHwnd(), nullptr) << "its own command: no default";
             // Alt+F4 arrives as SC_CLOSE, is recorded, and goes on through Default() to close the
             // dialog, which ends as a cancel.
             display.key(VK_F4, platform::kAlt);
         }});
    EXPECT_EQ(dlg.system_commands, (std::vector<UINT>{kOwnCommand, SC_CLOSE}));
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogTest, OnCtlColorColoursWhatItChoosesAndTheBaseColoursTheRest) {
    TestDlg dlg;
    dlg.box_brush = CreateSolidBrush(kRed);
    app.init = [&] { dlg.DoModal(); };
    Run({[&] {
        auto pixel_at_centre = [&](int id) {
            RECT r{};
            GetWindowRect(GetDlgItem(dlg.GetSafeHwnd(), id), &r);
            return display.pixel(platform::user::surface_of(dlg.GetSafeHwnd()),
                                 (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        };
        EXPECT_EQ(pixel_at_centre(kBox), kRed);
        EXPECT_EQ(pixel_at_centre(kFirstBox), RGB(255, 255, 255));
        dlg.EndDialog(IDOK);
    }});
    // Each kind of control, and the dialog itself, must have asked for its colours through the
    // handler, whoever chose them in the end.
    for (UINT const kind : {CTLCOLOR_DLG, CTLCOLOR_EDIT, CTLCOLOR_BTN, CTLCOLOR_STATIC}) {
        EXPECT_NE(std::find(dlg.kinds.begin(), dlg.kinds.end(), kind), dlg.kinds.end())
            << "kind " << kind;
    }
    // Returning the brush from the handler does not give it away. The test deletes it once the
    // dialog that painted with it is gone.
    DeleteObject(dlg.box_brush);
}

TEST_F(DialogTest, WrappersArePerWindowAndGoWithIt) {
    TestDlg dlg;
    // The handles are kept outside the steps, so that they can be looked up again after their
    // windows have been destroyed.
    HWND dialog = nullptr;
    HWND box = nullptr;
    app.init = [&] { dlg.DoModal(); };
    Run({[&] {
        dialog = dlg.GetSafeHwnd();
        box = GetDlgItem(dialog, kBox);
        EXPECT_EQ(CWnd::FromHandle(dialog), &dlg);
        // The dialog's handle leads to the object that created it, while a control gets a wrapper
        // on first request. That wrapper is then found again by id and by handle, and goes with
        // the window.
        CWnd* const wrapper = dlg.GetDlgItem(kBox);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->GetSafeHwnd(), box);
        EXPECT_EQ(dlg.GetDlgItem(kBox), wrapper);
        EXPECT_EQ(CWnd::FromHandle(box), wrapper);
        EXPECT_EQ(dlg.GetDlgItem(999), nullptr);
        wrapper->SetWindowText("12");
        CString text;
        wrapper->GetWindowText(text);
        EXPECT_EQ(text.str(), "12");
        dlg.EndDialog(IDOK);
    }});
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
    EXPECT_EQ(CWnd::FromHandle(dialog), nullptr);
    EXPECT_EQ(CWnd::FromHandle(box), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

TEST_F(DialogTest, UnhandledCommandsGoToTheApplication) {
    TestDlg dlg;
    app.init = [&] { dlg.DoModal(); };
    Run({[&] {
             dlg.SendMessage(WM_COMMAND, kAppCommand, 0);
             display.key(VK_F1);  // ID_HELP: CWinApp::OnHelp, which shows nothing
         },
         [&] {
             EXPECT_NE(dlg.GetSafeHwnd(), nullptr);
             dlg.EndDialog(IDOK);
         }});
    EXPECT_EQ(app.app_commands, 1);
    LRESULT result = 0;
    // OnHelp leaves nothing to observe, so the command is also dispatched to the application
    // directly, where the result shows that an entry exists.
    EXPECT_TRUE(app.Dispatch({WM_COMMAND, ID_HELP, 0}, result)) << "the application binds ID_HELP";
}

TEST_F(DialogTest, AParentlessDialogIsOwnedByTheMainWindow) {
    TestDlg main;
    TestDlg inner;
    TestDlg child_of_main(&main);
    app.init = [&] {
        app.m_pMainWnd = &main;
        main.DoModal();
    };
    int round = 0;
    // The first click opens the dialog without a parent, the second the one given main as its
    // parent; both must end up owned by main. The handler stays in DoModal meanwhile, so the
    // following step runs in the inner dialog's loop.
    main.on_button = [&] { (round++ == 0 ? inner : child_of_main).DoModal(); };
    auto check_owned = [&](TestDlg& dlg) {
        EXPECT_EQ(GetParent(dlg.GetSafeHwnd()), main.GetSafeHwnd());
        // A modal dialog disables its owner while it is open; the step after it checks that the
        // owner is enabled again.
        EXPECT_FALSE(IsWindowEnabled(main.GetSafeHwnd()));
        dlg.EndDialog(IDOK);
    };
    Run({[&] {
             EXPECT_EQ(GetParent(main.GetSafeHwnd()), nullptr) << "the main window owns itself not";
             Click(GetDlgItem(main.GetSafeHwnd(), kButton));
         },
         [&] { check_owned(inner); },
         [&] {
             EXPECT_TRUE(IsWindowEnabled(main.GetSafeHwnd()));
             Click(GetDlgItem(main.GetSafeHwnd(), kButton));
         },
         [&] { check_owned(child_of_main); }, [&] { main.EndDialog(IDOK); }});
    EXPECT_EQ(round, 2);
}

// Keys reach the dialog's PreTranslateMessage before the dialog manager and the control, but not
// that of the dialog's owner.
TEST_F(DialogTest, PreTranslateMessageSeesItsOwnKeysFirst) {
    TestDlg main;
    TestDlg inner;
    // Main takes Tab, while inner keeps the default and lets it through, so the same key has
    // opposite effects in the two dialogs.
    main.take_key = VK_TAB;
    app.init = [&] {
        app.m_pMainWnd = &main;
        main.DoModal();
    };
    main.on_button = [&] { inner.DoModal(); };
    HWND box = nullptr;
    Run({[&] {
             box = GetDlgItem(main.GetSafeHwnd(), kBox);
             SetFocus(box);
             display.key(VK_TAB);
             display.type("x");
         },
         [&] {
             EXPECT_EQ(GetFocus(), box) << "the dialog took Tab";
             char text[8] = {};
             GetWindowTextA(box, text, sizeof text);
             EXPECT_STREQ(text, "x") << "and left the typed text";
             // Three messages: Tab going down and up, and the character x. The Tab taken on its
             // way down produces no character of its own, and type() sends no key messages.
             ASSERT_EQ(main.pre_translated.size(), 3u);
             EXPECT_EQ(main.pre_translated[0].hwnd, box);
             EXPECT_EQ(main.pre_translated[0].message, WM_KEYDOWN);
             EXPECT_EQ(main.pre_translated[1].message, WM_KEYUP);
             EXPECT_EQ(main.pre_translated[2].message, WM_CHAR);
             // Emptied before the inner dialog opens, so that whatever is found later must have
             // come while that one was running.
             main.pre_translated.clear();
             Click(GetDlgItem(main.GetSafeHwnd(), kButton));
         },
         [&] {
             SetFocus(GetDlgItem(inner.GetSafeHwnd(), kCheck));
             display.key(VK_TAB);
         },
         [&] {
             // Tab reached the dialog manager here and moved the focus from the check box to the
             // button.
             EXPECT_EQ(GetFocus(), GetDlgItem(inner.GetSafeHwnd(), kButton));
             EXPECT_TRUE(main.pre_translated.empty()) << "the owner sees none of its keys";
             ASSERT_FALSE(inner.pre_translated.empty());
             EXPECT_EQ(inner.pre_translated[0].hwnd, GetDlgItem(inner.GetSafeHwnd(), kCheck));
             inner.EndDialog(IDOK);
         },
         [&] { main.EndDialog(IDOK); }});
}

TEST_F(DialogTest, PaintsItsIconWithAPaintContextWhileMinimised) {
    TestDlg dlg;
    app.init = [&] { dlg.DoModal(); };
    Run({[&] { display.minimise(platform::user::surface_of(dlg.GetSafeHwnd())); },
         [&] {
             auto const surface = platform::user::surface_of(dlg.GetSafeHwnd());
             // The icon is drawn at 2,2 and is 32 pixels wide and high, so 33,33 is its last pixel
             // and 34,34 already shows the background.
             EXPECT_EQ(display.pixel(surface, 2, 2), kNavy);
             EXPECT_EQ(display.pixel(surface, 33, 33), kNavy);
             EXPECT_EQ(display.pixel(surface, 34, 34), GetSysColor(COLOR_BTNFACE));
             dlg.EndDialog(IDOK);
         }});
}

TEST_F(DialogTest, TheSystemMenuEntryReachesOnSysCommand) {
    TestDlg dlg;
    app.init = [&] { dlg.DoModal(); };
    Run({[&] {
             CMenu* menu = dlg.GetSystemMenu(FALSE);
             ASSERT_NE(menu, nullptr);
             EXPECT_EQ(CMenu::FromHandle(menu->GetSafeHmenu()), menu);
             EXPECT_TRUE(menu->AppendMenu(MF_SEPARATOR));
             EXPECT_TRUE(menu->AppendMenu(MF_STRING, kOwnCommand, "&Test"));
             // Alt+Space opens the system menu, reported as SC_KEYMENU, and T picks the entry by
             // its underlined letter. Both keys are sent in one step, so the T is there for the
             // menu's own loop.
             display.key(VK_SPACE, platform::kAlt);
             display.key('T');
         },
         [&] { dlg.EndDialog(IDOK); }});
    EXPECT_EQ(dlg.system_commands, (std::vector<UINT>{SC_KEYMENU, kOwnCommand}));
    EXPECT_EQ(CMenu::FromHandle(nullptr), nullptr);
}

TEST_F(DialogTest, SetIconGivesThePreviousIcon) {
    TestDlg dlg;
    app.init = [&] { dlg.DoModal(); };
    Run({[&] {
        HICON const icon = app.LoadIcon(kTestIcon);
        // The big icon (TRUE) and the small one (FALSE) are kept apart: setting the small one
        // finds nothing before it, and only the second big one gives back the first.
        EXPECT_EQ(dlg.SetIcon(icon, TRUE), nullptr);
        EXPECT_EQ(dlg.SetIcon(icon, FALSE), nullptr);
        EXPECT_EQ(dlg.SetIcon(icon, TRUE), icon);
        auto const* surface = display.surface(platform::user::surface_of(dlg.GetSafeHwnd()));
        EXPECT_EQ(surface->big_icon.width, 32);
        EXPECT_EQ(surface->small_icon.width, 16);
        dlg.EndDialog(IDOK);
    }});
}

TEST_F(DialogTest, BorrowedContextsAreWrappedAndReleased) {
    TestDlg dlg;
    app.init = [&] { dlg.DoModal(); };
    Run({[&] {
        CWnd* const box = dlg.GetDlgItem(kBox);
        CDC* const dc = box->GetDC();
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(CDC::FromHandle(dc->GetSafeHdc()), dc);
        // The context is borrowed from the box and counted until it is released, so the count goes
        // up by one and then returns to its start.
        EXPECT_EQ(platform::user::live_counts().dcs, counts_at_start.dcs + 1);
        EXPECT_EQ(box->ReleaseDC(dc), 1);
        EXPECT_EQ(platform::user::live_counts().dcs, counts_at_start.dcs);
        EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
        dlg.EndDialog(IDOK);
    }});
}

TEST_F(DialogTest, AMissingTemplateGivesMinusOne) {
    class Missing : public CDialog {
    public:
        Missing() : CDialog(6999) {}
    } dlg;
    INT_PTR result = 0;
    app.init = [&] { result = dlg.DoModal(); };
    // No window is ever created, so there are no steps to play and DoModal returns at once.
    Run({});
    EXPECT_EQ(result, -1);
}

TEST(FontObject, DeletesItsFontAndReportsFailure) {
    // The count at the start is the base for comparison, since other fonts may exist in the
    // process.
    int const fonts = platform::user::live_counts().fonts;
    LOGFONT lf{};
    lf.lfHeight = 24;
    // The structure was zeroed and its last byte is left out of the copy, so the name stays
    // terminated.
    std::strncpy(lf.lfFaceName, "Times New Roman", sizeof lf.lfFaceName - 1);
    {
        CFont font;
        EXPECT_TRUE(font.CreateFontIndirect(&lf));
        EXPECT_NE(font.GetSafeHandle(), nullptr);
        EXPECT_TRUE(font.CreateFontIndirect(&lf)) << "a second creation replaces the first";
        // One font more than at the start, not two: the second creation deleted the first font.
        // Leaving the block destroys the object and with it the remaining font.
        EXPECT_EQ(platform::user::live_counts().fonts, fonts + 1);
    }
    EXPECT_EQ(platform::user::live_counts().fonts, fonts);
    platform::testing::fail_creations(platform::testing::ObjectKind::font, true);
    CFont failed;
    EXPECT_FALSE(failed.CreateFontIndirect(&lf));
    EXPECT_EQ(failed.GetSafeHandle(), nullptr);
    // The switch outlives this test, so it is turned off again; otherwise font creation would keep
    // failing in the tests that follow.
    platform::testing::fail_creations(platform::testing::ObjectKind::font, false);
}

}  // namespace
}  // namespace test
