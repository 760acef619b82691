// The application object: the one object the framework runs, InitInstance and ExitInstance, and
// nothing left once the program has ended.
#include "platform/framework/run_application.h"
#include "platform/testing/inspection.h"
#include "tests/platform/framework/framework_fixture.h"

namespace test {
namespace {

using AppTest = FrameworkTest;

TEST_F(AppTest, IsTheApplicationAndItsThread) {
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(AfxGetThread(), &app);
    EXPECT_STREQ(app.m_pszAppName, "test");
}

TEST_F(AppTest, RunCallsInitInstanceOnceAndGivesExitInstancesCode) {
    // The same application object is run twice. Code 3 differs from the member's default of 0, so
    // a run that ignored ExitInstance would fail, and `inits` starts again at 0 for each run.
    for (int const code : {0, 3}) {
        int inits = 0;
        app.init = [&] { ++inits; };
        app.exit_code = code;
        EXPECT_EQ(Run({}), code);
        EXPECT_EQ(inits, 1);
    }
}

TEST_F(AppTest, TheProgramEndsWithItsMainDialogAndLeavesNoWindow) {
    INT_PTR result = 0;
    app.init = [&] {
        // The dialog is local to the callback, so it is destroyed before Run returns. The main
        // window can be compared with it only inside the callback; afterwards the application must
        // no longer hold its address.
        class Main : public CDialog {
        public:
            Main() : CDialog(FrameworkDialog()) {}
        } dlg;
        app.m_pMainWnd = &dlg;
        result = dlg.DoModal();
        EXPECT_EQ(AfxGetThread()->GetMainWnd(), &dlg);
    };
    EXPECT_EQ(Run({[&] { display.key(VK_ESCAPE); }}), 0);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(app.GetMainWnd(), nullptr) << "the dialog object died with InitInstance";
    EXPECT_TRUE(display.surfaces().empty());
    EXPECT_EQ(platform::user::live_counts().windows, counts_at_start.windows);
}

TEST_F(AppTest, ShellServicesChangeNothingVisible) {
    platform::user::LiveCounts const before = platform::user::live_counts();
    AfxEnableControlContainer();
    EXPECT_TRUE(app.Enable3dControls());
    app.OnHelp();
    EXPECT_EQ(platform::user::live_counts(), before);
    EXPECT_EQ(app.LoadIcon(kTestIcon), LoadIconA(kTestIcon));
    EXPECT_EQ(app.LoadIcon(4321), nullptr);
}

// A plain TEST, because the AppTest fixture holds a TestApp member that would register itself and
// defeat the precondition asserted first.
TEST(AppMissing, WithoutAnApplicationObjectRunEndsAtOnce) {
    ASSERT_EQ(AfxGetApp(), nullptr);
    test::HeadlessDriver display;
    EXPECT_EQ(platform::run_application(display), 1);
    // No fixture tears down here, so the backend is cleared by hand before the local display is
    // destroyed.
    platform::user::set_backend(nullptr);
}

TEST(AppMissing, TheApplicationObjectUnregistersWhenDestroyed) {
    {
        TestApp app;
        EXPECT_EQ(AfxGetApp(), &app);
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

}  // namespace
}  // namespace test
