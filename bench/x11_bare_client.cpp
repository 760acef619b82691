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

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/board_first_frame.h"

namespace {

using bench::kBoardHeight;
using bench::kBoardWidth;
using bench::square_box;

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
        display, RootWindow(display, screen), (DisplayWidth(display, screen) - kBoardWidth) / 2,
        (DisplayHeight(display, screen) - kBoardHeight) / 2, kBoardWidth, kBoardHeight, 0, 0, 0);
    XSetWindowBackgroundPixmap(display, window, None);  // nothing shown before the first frame
    XStoreName(display, window, "bare client");
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    cairo_surface_t* const surface = cairo_xlib_surface_create(
        display, window, DefaultVisual(display, screen), kBoardWidth, kBoardHeight);
    cairo_t* const cr = cairo_create(surface);
    cairo_font_face_t* const board_font = cairo_toy_font_face_create(
        "Liberation Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    wait_for_expose(display);
    bench::paint_first_frame(cr, board_font);
    cairo_surface_flush(surface);
    XFlush(display);
    if (updates.empty()) {
        for (;;) {
            wait_for_expose(display);
            bench::paint_first_frame(cr, board_font);
            cairo_surface_flush(surface);
            XFlush(display);
        }
    }

    long long const bytes_before = bytes_written();
    auto const started = std::chrono::steady_clock::now();
    for (Update const& u : updates) {
        bench::paint_square(cr, square_box(u.square), u.move > 0 ? std::to_string(u.move) : "");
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
