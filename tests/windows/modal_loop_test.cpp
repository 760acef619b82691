// CDialog over the real dialog manager: the dialog from the executable's template, dispatch
// through its message map, the end result, keyboard input through PreTranslateMessage before
// the dialog manager, and the owner of a nested dialog kept from input while it runs.
#include <gtest/gtest.h>

#include <functional>

#include "platform/framework/afx.h"
#include "tests/windows/test_resources.h"

namespace test {
namespace {

constexpr int kButtonResult = 42;

class ProbeDlg : public CDialog {
public:
    explicit ProbeDlg(CWnd* parent = nullptr) : CDialog(kTestDialog, parent) {}

    MessageMap const* GetMessageMap() const override {
        static MessageMap const map{&CDialog::ClassMessageMap(),
                                    {MapCommand(BN_CLICKED, kTestButton, &ProbeDlg::OnButton)}};
        return &map;
    }

    BOOL PreTranslateMessage(MSG* message) override {
        if (message->message == WM_KEYDOWN) {
            keys.push_back({message->hwnd, static_cast<UINT>(message->wParam)});
            if (message->wParam == take_key) {
                return TRUE;
            }
        }
        return CDialog::PreTranslateMessage(message);
    }

    std::function<void(ProbeDlg&)> on_init;
    std::vector<std::pair<HWND, UINT>> keys;
    UINT take_key = 0;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (on_init) {
            on_init(*this);
        }
        return TRUE;
    }

private:
    void OnButton() { EndDialog(kButtonResult); }
};

void post_button_click(CWnd& dialog) {
    PostMessageA(dialog.GetDlgItem(kTestButton)->GetSafeHwnd(), BM_CLICK, 0, 0);
}

void post_key(CWnd& dialog, UINT key) {
    PostMessageA(dialog.GetDlgItem(kTestBox)->GetSafeHwnd(), WM_KEYDOWN, key, 0);
}

TEST(ModalLoopTest, RunsTheTemplatesDialogUntilItsHandlerEndsIt) {
    ProbeDlg dialog;
    HWND shown = nullptr;
    dialog.on_init = [&shown](ProbeDlg& self) {
        shown = self.GetSafeHwnd();
        post_button_click(self);
    };
    EXPECT_EQ(dialog.DoModal(), kButtonResult);
    EXPECT_NE(shown, nullptr);
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

struct KeyCase {
    char const* name;
    UINT take_key;
    INT_PTR result;
};

class PreTranslateTest : public testing::TestWithParam<KeyCase> {};

// Escape in the box: the dialog's PreTranslateMessage sees it first (the box has no object of
// its own, so the walk from the box reaches its parent); when it takes the key, the dialog
// manager never turns it into Cancel.
TEST_P(PreTranslateTest, SeesTheKeysOfTheDialogsControlsBeforeTheDialogManager) {
    ProbeDlg dialog;
    dialog.take_key = GetParam().take_key;
    HWND box = nullptr;
    dialog.on_init = [&box](ProbeDlg& self) {
        box = self.GetDlgItem(kTestBox)->GetSafeHwnd();
        post_key(self, VK_ESCAPE);
        post_button_click(self);
    };
    EXPECT_EQ(dialog.DoModal(), GetParam().result);
    ASSERT_FALSE(dialog.keys.empty());
    EXPECT_EQ(dialog.keys.front(), std::make_pair(box, UINT{VK_ESCAPE}));
}

INSTANTIATE_TEST_SUITE_P(Keys, PreTranslateTest,
                         testing::Values(KeyCase{"taken", VK_ESCAPE, kButtonResult},
                                         KeyCase{"left_to_the_dialog_manager", 0, IDCANCEL}),
                         [](testing::TestParamInfo<KeyCase> const& info) {
                             return std::string(info.param.name);
                         });

TEST(ModalLoopTest, TheOwnerOfANestedDialogTakesNoInputWhileItRuns) {
    ProbeDlg outer;
    BOOL owner_enabled_inside = TRUE;
    BOOL owner_enabled_after = FALSE;
    outer.on_init = [&](ProbeDlg& self) {
        ProbeDlg inner(&self);
        inner.on_init = [&](ProbeDlg& nested) {
            owner_enabled_inside = IsWindowEnabled(self.GetSafeHwnd());
            post_button_click(nested);
        };
        EXPECT_EQ(inner.DoModal(), kButtonResult);
        owner_enabled_after = IsWindowEnabled(self.GetSafeHwnd());
        post_button_click(self);
    };
    EXPECT_EQ(outer.DoModal(), kButtonResult);
    EXPECT_FALSE(owner_enabled_inside);
    EXPECT_TRUE(owner_enabled_after);
}

}  // namespace
}  // namespace test
