/*
 * Lays the board out in dialog units, converts them to pixels and draws with Cairo. Colour, font
 * and size live in the cairo_t and carry over between calls, so paint_square writes its number in
 * whatever font is selected, which paint_first_frame sets last.
 */
#include "bench/board_first_frame.h"

#include <array>

namespace bench {
namespace {

// Dialog units to pixels with the dialog font's base units at 96 dpi, 6 x 13.
int px_x(int du) {
    // Adding half the divisor rounds to the nearest pixel: 7 units give 44 / 4 = 11.
    return (du * 6 + 2) / 4;
}
int px_y(int du) {
    return (du * 13 + 4) / 8;
}
Box dialog_box(int x, int y, int cx, int cy) {
    return {px_x(x), px_y(y), px_x(cx), px_y(cy)};
}

void centred_text(cairo_t* cr, Box const& b, char const* text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    // The bearings lead from the text origin to the ink, so subtracting them centres the ink
    // itself.
    cairo_move_to(cr, b.x + (b.w - extents.width) / 2 - extents.x_bearing,
                  b.y + (b.h - extents.height) / 2 - extents.y_bearing);
    cairo_show_text(cr, text);
}

void rectangle(cairo_t* cr, Box const& b, double grey) {
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
}

}  // namespace

Box square_box(int square) {
    // Square 0 is at the bottom left, (11, 231), and square 63 at the top right, (221, 15). Boxes
    // are 33 pixels wide but 30 apart, so neighbours overlap and the one painted later covers the
    // shared edge.
    return dialog_box(7 + 20 * (square % 8), 142 - 19 * (square / 8), 22, 20);
}

void paint_square(cairo_t* cr, Box const& b, std::string const& number) {
    rectangle(cr, b, 0.5);
    rectangle(cr, {b.x + 1, b.y + 1, b.w - 2, b.h - 2}, 1);
    if (!number.empty()) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        centred_text(cr, b, number.c_str());
    }
}

void paint_first_frame(cairo_t* cr, cairo_font_face_t* board_font) {
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);  // C0C0C0
    cairo_paint(cr);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    struct Command {
        char const* text;
        Box box;
    };
    std::array const commands{Command{"START", dialog_box(175, 5, 50, 30)},
                              Command{"RESET", dialog_box(175, 40, 50, 30)},
                              Command{"PROGRESS", dialog_box(175, 75, 50, 30)},
                              Command{"Affichage TR", dialog_box(175, 125, 58, 20)}};
    for (Command const& c : commands) {
        rectangle(cr, c.box, 0.5);
        rectangle(cr, {c.box.x + 1, c.box.y + 1, c.box.w - 2, c.box.h - 2}, 0.75);
        cairo_set_source_rgb(cr, 0, 0, 0);
        centred_text(cr, c.box, c.text);
    }
    cairo_set_font_face(cr, board_font);
    cairo_set_font_size(cr, 21);
    for (int square = 0; square < 64; ++square) {
        paint_square(cr, square_box(square), "");
    }
}

}  // namespace bench
