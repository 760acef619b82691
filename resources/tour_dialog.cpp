// The board dialog's template: the 8 x 8 boxes in two halves around the buttons and the check box.
#include "platform/constants.h"
#include "resources/program_resources.h"
#include "resources/resource.h"

namespace resources {

namespace {

constexpr int kBoardSide = 8;
// Without WS_TABSTOP the boxes are skipped by the Tab key, which moves among the commands only.
constexpr DWORD kBoxStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_CENTER;
constexpr DWORD kCommandStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Square n = 8 * row + column; row 0 is the bottom line, so y grows as the row falls.
platform::DialogItemTemplate square_box(int square) {
    // Square 10 is row 1, column 2, and lands at x = 47, y = 123.
    int const row = square / kBoardSide;
    int const column = square % kBoardSide;
    platform::DialogItemTemplate box;
    box.control_class = platform::ControlClass::edit;
    box.id = SquareBoxId(square);
    box.x = short(7 + 20 * column);
    box.y = short(142 - 19 * row);
    // Each box is larger than the 20 by 19 step between boxes, so neighbours overlap by 2 units
    // across and 1 unit down and their borders run together.
    box.cx = 22;
    box.cy = 20;
    box.style = kBoxStyle;
    return box;
}

// Both ends are inclusive, and the boxes are appended in ascending order of square.
void add_square_boxes(std::vector<platform::DialogItemTemplate>& items, int first, int last) {
    for (int square = first; square <= last; ++square) {
        items.push_back(square_box(square));
    }
}

platform::DialogItemTemplate command(char const* text, int id, DWORD kind, short y, short cx,
                                     short cy) {
    platform::DialogItemTemplate item;
    item.control_class = platform::ControlClass::button;
    item.id = id;
    // The board's right edge is at 7 + 20 * 7 + 22 = 169, which leaves 6 units before this column.
    item.x = 175;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.style = kCommandStyle | kind;
    item.text = text;
    return item;
}

}  // namespace

platform::DialogTemplate tour_dialog() {
    platform::DialogTemplate dialog;
    // Weight, italic and charset exist only in the extended form of a dialog template.
    dialog.extended = true;
    // DS_SETFONT announces that the template carries a font, here the point size and face set
    // below.
    dialog.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    dialog.ex_style = WS_EX_APPWINDOW;
    dialog.cx = 240;
    dialog.cy = 207;
    dialog.caption = "Sautelon";
    dialog.point_size = 8;
    dialog.weight = 0;
    dialog.italic = false;
    dialog.charset = DEFAULT_CHARSET;
    dialog.face = "MS Sans Serif";
    dialog.language = kLanguage;

    auto& items = dialog.items;
    // Item order is also the Tab order: START, RESET, PROGRESS, then the check box. Moving a
    // command changes how many Tabs reach it, which the tests count on.
    add_square_boxes(items, 0, 31);
    items.push_back(command("START", IDC_START, BS_PUSHBUTTON, 5, 50, 30));
    items.push_back(command("RESET", IDC_RESET, BS_PUSHBUTTON, 40, 50, 30));
    items.push_back(command("PROGRESS", IDC_PROGRESS, BS_PUSHBUTTON, 75, 50, 30));
    items.push_back(command("Affichage TR", IDC_LIVE_DISPLAY, BS_AUTOCHECKBOX, 125, 58, 20));
    add_square_boxes(items, 32, 63);
    return dialog;
}

}  // namespace resources
