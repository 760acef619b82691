// The board dialog's template as the dialog manager reads it from the registry.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/resources.h"
#include "resources/resource.h"

namespace {

using platform::ControlClass;
using platform::DialogItemTemplate;

// Dialog units as client pixels with the base units of the 8-point dialog font at 96 dpi, 6 x 13:
// across du * 6 / 4, down du * 13 / 8, each rounded to the nearest pixel; a size is turned on its
// own and added to the turned position.
LONG Across(int du) {
    return (du * 6 + 2) / 4;
}
LONG Down(int du) {
    return (du * 13 + 4) / 8;
}
RECT Pixels(DialogItemTemplate const& item) {
    LONG const left = Across(item.x);
    LONG const top = Down(item.y);
    return {left, top, left + Across(item.cx), top + Down(item.cy)};
}
bool Inside(RECT const& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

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
    RECT box(int square) const {
        DialogItemTemplate const* item = find(SquareBoxId(square));
        EXPECT_NE(item, nullptr) << "square " << square;
        return item == nullptr ? RECT{} : Pixels(*item);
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
    EXPECT_EQ(dialog_->caption, "Sautelon");
    EXPECT_EQ(dialog_->face, "MS Sans Serif");
    EXPECT_EQ(dialog_->point_size, 8);
    EXPECT_EQ(dialog_->weight, 0);
    EXPECT_FALSE(dialog_->italic);
    EXPECT_EQ(dialog_->charset, DEFAULT_CHARSET);
    EXPECT_EQ(dialog_->language, 0x040C);
    // The board window's client area, as the board dialog test measures it on the display.
    EXPECT_EQ(Across(dialog_->cx), 360);
    EXPECT_EQ(Down(dialog_->cy), 336);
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

TEST_F(TourDialogTemplate, CornerBoxesStandWhereTheBoardIsShown) {
    // The pixel rectangles that the board dialog test finds on the display.
    EXPECT_EQ(box(0), (RECT{11, 231, 44, 264}));
    EXPECT_EQ(box(7), (RECT{221, 231, 254, 264}));
    EXPECT_EQ(box(56), (RECT{11, 15, 44, 48}));
    EXPECT_EQ(box(63), (RECT{221, 15, 254, 48}));
}

// Row 0 is the bottom line, column 0 the left column; between the corners the boxes stand at equal
// steps, each one overlapping its neighbours by its border.
TEST_F(TourDialogTemplate, EverySquareBoxIsAPlainEditOnAnEvenGrid) {
    DialogItemTemplate const* a1 = find(SquareBoxId(0));
    DialogItemTemplate const* h8 = find(SquareBoxId(63));
    ASSERT_TRUE(a1 != nullptr && h8 != nullptr);
    int const across = (h8->x - a1->x) / 7;
    int const up = (a1->y - h8->y) / 7;
    EXPECT_EQ(across * 7, h8->x - a1->x) << "whole steps";
    EXPECT_EQ(up * 7, a1->y - h8->y);
    EXPECT_LT(across, a1->cx) << "neighbours overlap across";
    EXPECT_LT(up, a1->cy) << "and up and down";
    for (int square = 0; square < 64; ++square) {
        SCOPED_TRACE(square);
        DialogItemTemplate const* item = find(SquareBoxId(square));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->control_class, ControlClass::edit);
        EXPECT_EQ(item->style, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_CENTER);
        EXPECT_EQ(item->ex_style, 0u);
        EXPECT_EQ(item->help_id, 0u);
        EXPECT_EQ(item->text, "");
        EXPECT_EQ(item->x, a1->x + square % 8 * across);
        EXPECT_EQ(item->y, a1->y - square / 8 * up);
        EXPECT_EQ(item->cx, a1->cx);
        EXPECT_EQ(item->cy, a1->cy);
    }
}

// The commands stand beside the board, one under the other, each where a person clicks it (the
// points the end-to-end tests click, in dialog units).
TEST_F(TourDialogTemplate, CommandsAreTabStopButtonsBesideTheBoard) {
    struct Command {
        char const* text;
        int id;
        DWORD kind;
        POINT click;
    };
    Command const commands[] = {
        {"START", IDC_START, BS_PUSHBUTTON, {200, 20}},
        {"RESET", IDC_RESET, BS_PUSHBUTTON, {200, 55}},
        {"PROGRESS", IDC_PROGRESS, BS_PUSHBUTTON, {200, 90}},
        {"Affichage TR", IDC_LIVE_DISPLAY, BS_AUTOCHECKBOX, {183, 135}},
    };
    RECT const client{0, 0, Across(dialog_->cx), Down(dialog_->cy)};
    RECT above{};
    for (auto const& command : commands) {
        SCOPED_TRACE(command.text);
        auto const* item = find(command.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->control_class, ControlClass::button);
        EXPECT_EQ(item->text, command.text);
        EXPECT_EQ(item->style, WS_CHILD | WS_VISIBLE | WS_TABSTOP | command.kind);
        RECT const r = Pixels(*item);
        EXPECT_TRUE(Inside(r, {Across(command.click.x), Down(command.click.y)}));
        EXPECT_GT(r.left, box(7).right) << "beside the board";
        EXPECT_LE(r.right, client.right);
        EXPECT_GE(r.top, above.bottom) << "under the one before";
        EXPECT_EQ(r.left, Pixels(*find(IDC_START)).left) << "one column";
        EXPECT_EQ(item->help_id, 0u);
        above = r;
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
