// Ids of the program's resources and of the board dialog's controls.
#pragma once

#include "platform/types.h"

// Dialog templates.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_TOUR_DIALOG = 102;

// Strings.
inline constexpr int IDS_ABOUTBOX = 101;

// The icon group.
inline constexpr int IDR_MAINFRAME = 128;

// Controls of the board dialog: the box of square n (0..63) has the id IDC_SQUARE_FIRST + n.
inline constexpr int IDC_SQUARE_FIRST = 1000;
inline constexpr int IDC_SQUARE_LAST = 1063;
inline constexpr int IDC_RESET = 1080;
inline constexpr int IDC_PROGRESS = 1081;
inline constexpr int IDC_START = 1082;
inline constexpr int IDC_LIVE_DISPLAY = 1083;

// System-menu command that opens the About box.
inline constexpr UINT IDM_ABOUTBOX = 0x0010;

// Control id of the box that shows square n.
constexpr int SquareBoxId(int square) {
    return IDC_SQUARE_FIRST + square;
}

// Puts every resource of the program into platform::Resources::instance(). Calling it again sets
// the same data once more (it also brings back a resource that a test removed).
void RegisterProgramResources();

namespace resources::detail {
// Registers the resources during static initialisation. Each file that includes this header
// refers to RegisterProgramResources here, so the registration is linked in and run even when the
// resource objects reach the program inside a static library that nothing else calls into.
inline bool const registered = (RegisterProgramResources(), true);
}  // namespace resources::detail
