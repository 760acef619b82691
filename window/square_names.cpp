/*
 * Derives chess names from square numbers and gives them to the boxes, whose IDs must follow the
 * squares' order without gaps.
 */
#include "window/square_names.h"

#include "platform/framework/cwnd.h"
#include "platform/user/window_observer.h"
#include "resources/resource.h"

std::string SquareName(int nSquare) {
    // Square 28 is column 4, row 3: "e4".
    return {static_cast<char>('a' + nSquare % 8), static_cast<char>('1' + nSquare / 8)};
}

void NameSquareBoxes(CWnd const& dialog) {
    for (int nID = IDC_SQUARE_FIRST; nID <= IDC_SQUARE_LAST; ++nID) {
        if (CWnd* pBox = dialog.GetDlgItem(nID)) {
            platform::user::set_accessible_name(pBox->GetSafeHwnd(),
                                                SquareName(nID - IDC_SQUARE_FIRST));
        }
    }
}
