// The board dialog's template as the dialog manager reads it from the registry.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/constants.h"
#include "platform/resources.h"
#include "resources/resource.h"

namespace {

using platform::ControlClass;
using platform::DialogItemTemplate;

class TourDialogTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        dialog_ = platform::Resources::instance().dialog(IDD_TOUR_DIALOG);
        ASSERT_NE(dialog_, nullptr);
    }

    DialogItemTemplate const* find(int id) const {
        for (auto const& item : dialog_->items) {
            if (item.id == id) {
                return &item;
            }
        }
        return nullptr;
    }

    platform::DialogTemplate const* dialog_ = nullptr;
};

TEST_F(TourDialogTemplate, IsTheExtendedFrenchBoardWindow) {
    EXPECT_TRUE(dialog_->extended);
    EXPECT_EQ(dialog_->help_id, 0u);
    EXPECT_EQ(dialog_->style,
              WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(dialog_->ex_style, WS_EX_APPWINDOW);
    EXPECT_EQ(dialog_->x, 0);
    EXPECT_EQ(dialog_->y, 0);
    EXPECT_EQ(dialog_->cx, 240);
    EXPECT_EQ(dialog_->cy, 207);
    EXPECT_EQ(dialog_->caption, "Sautelon");
    EXPECT_EQ(dialog_->face, "MS Sans Serif");
    EXPECT_EQ(dialog_->point_size, 8);
    EXPECT_EQ(dialog_->weight, 0);
    EXPECT_FALSE(dialog_->italic);
    EXPECT_EQ(dialog_->charset, DEFAULT_CHARSET);
    EXPECT_EQ(dialog_->language, 0x040C);
}

TEST_F(TourDialogTemplate, HoldsTheLowerHalfTheCommandsThenTheUpperHalf) {
    std::vector<int> expected;
    for (int id = 1000; id <= 1031; ++id) {
        expected.push_back(id);
    }
    expected.insert(expected.end(), {IDC_START, IDC_RESET, IDC_PROGRESS, IDC_LIVE_DISPLAY});
    for (int id = 1032; id <= 1063; ++id) {
        expected.push_back(id);
    }
    std::vector<int> ids;
    for (auto const& item : dialog_->items) {
        ids.push_back(item.id);
    }
    EXPECT_EQ(ids, expected);
}

TEST_F(TourDialogTemplate, CornerBoxesSitWhereTheBoardIsDrawn) {
    struct Corner {
        int square;
        short x;
        short y;
    };
    for (auto const& corner :
         {Corner{0, 7, 142}, Corner{7, 147, 142}, Corner{56, 7, 9}, Corner{63, 147, 9}}) {
        SCOPED_TRACE(corner.square);
        auto const* box = find(SquareBoxId(corner.square));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->x, corner.x);
        EXPECT_EQ(box->y, corner.y);
    }
}

TEST_F(TourDialogTemplate, EverySquareBoxIsAPlainOverlappingEdit) {
    for (int square = 0; square < 64; ++square) {
        SCOPED_TRACE(square);
        auto const* box = find(SquareBoxId(square));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->control_class, ControlClass::edit);
        EXPECT_EQ(box->style, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_CENTER);
        EXPECT_EQ(box->ex_style, 0u);
        EXPECT_EQ(box->help_id, 0u);
        EXPECT_EQ(box->cx, 22);
        EXPECT_EQ(box->cy, 20);
        EXPECT_EQ(box->text, "");
        if (square % 8 < 7) {  // the next column: 20 units to the right, same line
            auto const* right = find(SquareBoxId(square + 1));
            ASSERT_NE(right, nullptr);
            EXPECT_EQ(right->x - box->x, 20);
            EXPECT_EQ(right->y, box->y);
        }
        if (square < 56) {  // the next row: 19 units higher, same column
            auto const* above = find(SquareBoxId(square + 8));
            ASSERT_NE(above, nullptr);
            EXPECT_EQ(box->y - above->y, 19);
            EXPECT_EQ(above->x, box->x);
        }
    }
}

TEST_F(TourDialogTemplate, CommandsAreTabStopButtonsBesideTheBoard) {
    struct Command {
        char const* text;
        int id;
        DWORD kind;
        short y;
        short cx;
        short cy;
    };
    Command const commands[] = {
        {"START", IDC_START, BS_PUSHBUTTON, 5, 50, 30},
        {"RESET", IDC_RESET, BS_PUSHBUTTON, 40, 50, 30},
        {"PROGRESS", IDC_PROGRESS, BS_PUSHBUTTON, 75, 50, 30},
        {"Affichage TR", IDC_LIVE_DISPLAY, BS_AUTOCHECKBOX, 125, 58, 20},
    };
    for (auto const& command : commands) {
        SCOPED_TRACE(command.text);
        auto const* item = find(command.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->control_class, ControlClass::button);
        EXPECT_EQ(item->text, command.text);
        EXPECT_EQ(item->style, WS_CHILD | WS_VISIBLE | WS_TABSTOP | command.kind);
        EXPECT_EQ(item->x, 175);
        EXPECT_EQ(item->y, command.y);
        EXPECT_EQ(item->cx, command.cx);
        EXPECT_EQ(item->cy, command.cy);
        EXPECT_EQ(item->help_id, 0u);
    }
}

TEST_F(TourDialogTemplate, OnlyTheCommandsAreTabStops) {
    std::vector<int> tab_stops;
    for (auto const& item : dialog_->items) {
        if ((item.style & WS_TABSTOP) != 0) {
            tab_stops.push_back(item.id);
        }
    }
    EXPECT_EQ(tab_stops, (std::vector<int>{IDC_START, IDC_RESET, IDC_PROGRESS, IDC_LIVE_DISPLAY}));
}

TEST_F(TourDialogTemplate, ControlsHaveDistinctIdsAndFitInTheDialog) {
    std::set<int> ids;
    for (auto const& item : dialog_->items) {
        SCOPED_TRACE(item.id);
        EXPECT_TRUE(ids.insert(item.id).second);
        EXPECT_GE(item.x, 0);
        EXPECT_GE(item.y, 0);
        EXPECT_LE(item.x + item.cx, dialog_->cx);
        EXPECT_LE(item.y + item.cy, dialog_->cy);
    }
}

}  // namespace
