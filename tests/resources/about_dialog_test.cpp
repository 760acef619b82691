// The About box's template.
#include <gtest/gtest.h>

#include "platform/constants.h"
#include "platform/resources.h"
#include "resources/resource.h"

namespace {

using platform::ControlClass;

// Compares the About box's registered template with the expected frame, controls and texts,
// without opening a dialog. The fixture looks the template up anew for each test; a missing one is
// a fatal failure in SetUp, so the test body does not run on a null pointer. Controls are found by
// position, so their order is part of what is checked.
class AboutDialogTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        dialog_ = platform::Resources::instance().dialog(IDD_ABOUTBOX);
        ASSERT_NE(dialog_, nullptr);
    }

    platform::DialogTemplate const* dialog_ = nullptr;
};

TEST_F(AboutDialogTemplate, IsAClassicFrenchModalBox) {
    EXPECT_FALSE(dialog_->extended);
    // Compared as a whole, so an extra style bit fails as surely as a missing one.
    EXPECT_EQ(dialog_->style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(dialog_->ex_style, 0u);
    EXPECT_EQ(dialog_->x, 0);
    EXPECT_EQ(dialog_->y, 0);
    EXPECT_EQ(dialog_->cx, 235);
    EXPECT_EQ(dialog_->cy, 55);
    EXPECT_EQ(dialog_->caption, "A propos de Sautelon");
    EXPECT_EQ(dialog_->face, "MS Sans Serif");
    EXPECT_EQ(dialog_->point_size, 8);
    EXPECT_EQ(dialog_->language, 0x040C);
}

TEST_F(AboutDialogTemplate, HoldsIconTwoLinesAndOkInOrder) {
    // One row per control, in template order; icon_resource is 0 for those that show no icon.
    struct Control {
        ControlClass control_class;
        int id;
        short x, y, cx, cy;
        DWORD style;
        int icon_resource;
    };
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    Control const expected[] = {
        {ControlClass::static_text, IDC_STATIC, 11, 17, 20, 20, child | SS_ICON, IDR_MAINFRAME},
        {ControlClass::static_text, IDC_STATIC, 40, 10, 119, 8,
         child | WS_GROUP | SS_LEFT | SS_NOPREFIX, 0},
        {ControlClass::static_text, IDC_STATIC, 40, 25, 119, 8, child | WS_GROUP | SS_LEFT, 0},
        {ControlClass::button, IDOK, 178, 7, 50, 14,
         child | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    };
    // Fatal, because the loop indexes both lists by the same i.
    ASSERT_EQ(dialog_->items.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        auto const& item = dialog_->items[i];
        EXPECT_EQ(item.control_class, expected[i].control_class);
        EXPECT_EQ(item.id, expected[i].id);
        EXPECT_EQ(item.x, expected[i].x);
        EXPECT_EQ(item.y, expected[i].y);
        EXPECT_EQ(item.cx, expected[i].cx);
        EXPECT_EQ(item.cy, expected[i].cy);
        EXPECT_EQ(item.style, expected[i].style);
        EXPECT_EQ(item.icon_resource, expected[i].icon_resource);
    }
}

TEST_F(AboutDialogTemplate, TextsNameTheProgramAndTheButton) {
    ASSERT_EQ(dialog_->items.size(), 4u);
    EXPECT_EQ(dialog_->items[1].text, "Sautelon version 1.0");
    EXPECT_EQ(dialog_->items[3].text, "OK");
    // The wording is left open, but the control is 8 dialog units high, the height of one line, so
    // a line break would hide text.
    auto const& second_line = dialog_->items[2].text;
    EXPECT_FALSE(second_line.empty());
    EXPECT_EQ(second_line.find('\n'), std::string::npos);
}

TEST_F(AboutDialogTemplate, IconControlNamesARegisteredIconGroup) {
    ASSERT_FALSE(dialog_->items.empty());
    // The template holds just a number for its icon; this checks that the number leads to a
    // registered group.
    EXPECT_NE(platform::Resources::instance().icon_group(dialog_->items[0].icon_resource), nullptr);
}

}  // namespace
