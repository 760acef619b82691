// The floor for the program on an X server: a bare Xlib + Cairo client with no window layer. It
// shows the board's first frame in a 360 x 336 window at the centre of the screen (the grey face,
// the 64 bordered white boxes, the three buttons and the check box with their words), drawn by
// Cairo on the window itself. Given a `sautelon-tour --trace` listing, it then repaints one box
// for each of its lines (white, with the move number for "show"), with a flush each, as the
// program's live display does, and prints the seconds from the first repaint until the server has
// drawn the last, and the bytes it wrote (all of them to the server) per repaint. Without a
// listing it shows the first frame until it is ended (a floor for bench_x11_start).
//   sautelon-tour --trace 50 >trace.txt && x11_bare_client trace.txt
#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 336;

struct Box {
    int x, y, w, h;
};

// Dialog units to pixels with the dialog font's base units at 96 dpi, 6 x 13.
int px_x(int du) {
    return (du * 6 + 2) / 4;
}
int px_y(int du) {
    return (du * 13 + 4) / 8;
}
Box dialog_box(int x, int y, int cx, int cy) {
    return {px_x(x), px_y(y), px_x(cx), px_y(cy)};
}

Box square_box(int square) {
    return dialog_box(7 + 20 * (square % 8), 142 - 19 * (square / 8), 22, 20);
}

struct Update {
    int square;
    int move;  // 0: the box is emptied
};

std::vector<Update> read_trace(char const* path) {
    std::vector<Update> updates;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        int square = 0;
        int move = 0;
        if (std::sscanf(line.c_str(), "show %d %d", &square, &move) == 2) {
            updates.push_back({square, move});
        } else if (std::sscanf(line.c_str(), "clear %d", &square) == 1) {
            updates.push_back({square, 0});
        }
    }
    return updates;
}

// Bytes this process has written so far (to its X connection: it writes nothing else).
long long bytes_written() {
    std::ifstream io("/proc/self/io");
    for (std::string line; std::getline(io, line);) {
        if (line.starts_with("wchar:")) {
            return std::stoll(line.substr(6));
        }
    }
    return 0;
}

void centred_text(cairo_t* cr, Box const& b, char const* text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_move_to(cr, b.x + (b.w - extents.width) / 2 - extents.x_bearing,
                  b.y + (b.h - extents.height) / 2 - extents.y_bearing);
    cairo_show_text(cr, text);
}

void rectangle(cairo_t* cr, Box const& b, double grey) {
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
}

// A box of the board: a dark border around white, with its move number if it has one.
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

void wait_for_expose(Display* display) {
    XEvent event;
    do {
        XNextEvent(display, &event);
    } while (event.type != Expose);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Update> const updates = argc > 1 ? read_trace(argv[1]) : std::vector<Update>{};
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11_bare_client: no X display\n");
        return 1;
    }
    int const screen = DefaultScreen(display);
    Window const window = XCreateSimpleWindow(
        display, RootWindow(display, screen), (DisplayWidth(display, screen) - kWidth) / 2,
        (DisplayHeight(display, screen) - kHeight) / 2, kWidth, kHeight, 0, 0, 0);
    XSetWindowBackgroundPixmap(display, window, None);  // nothing shown before the first frame
    XStoreName(display, window, "bare client");
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    cairo_surface_t* const surface =
        cairo_xlib_surface_create(display, window, DefaultVisual(display, screen), kWidth, kHeight);
    cairo_t* const cr = cairo_create(surface);
    cairo_font_face_t* const board_font = cairo_toy_font_face_create(
        "Liberation Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    wait_for_expose(display);
    paint_first_frame(cr, board_font);
    cairo_surface_flush(surface);
    XFlush(display);
    if (updates.empty()) {
        for (;;) {
            wait_for_expose(display);
            paint_first_frame(cr, board_font);
            cairo_surface_flush(surface);
            XFlush(display);
        }
    }

    long long const bytes_before = bytes_written();
    auto const started = std::chrono::steady_clock::now();
    for (Update const& u : updates) {
        paint_square(cr, square_box(u.square), u.move > 0 ? std::to_string(u.move) : "");
        cairo_surface_flush(surface);
        XFlush(display);
    }
    XSync(display, False);
    std::chrono::duration<double> const elapsed = std::chrono::steady_clock::now() - started;
    double const per_repaint = double(bytes_written() - bytes_before) / double(updates.size());
    std::printf("%.3f s, %.0f bytes a repaint\n", elapsed.count(), per_repaint);
    cairo_font_face_destroy(board_font);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    XCloseDisplay(display);
    return 0;
}
