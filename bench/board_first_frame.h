// The board's first frame as the floor clients draw it with Cairo, without the program's window
// layer: the grey face of a 360 x 336 window, the 64 bordered white boxes, the three buttons and
// the check box with their words, laid out as the program lays them out at 96 dpi.
#pragma once

#include <cairo.h>

#include <string>

namespace bench {

constexpr int kBoardWidth = 360;
constexpr int kBoardHeight = 336;

struct Box {
    int x, y, w, h;
};

// The box of a square (0 to 63) in the window.
Box square_box(int square);

// A box of the board: a dark border around white, with its move number if it has one.
void paint_square(cairo_t* cr, Box const& b, std::string const& number);

// The whole first frame; `board_font` is the font of the boxes' numbers, left selected.
void paint_first_frame(cairo_t* cr, cairo_font_face_t* board_font);

}  // namespace bench
