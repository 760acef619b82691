// A small program on the X11 backend alone, for the end-to-end harness and the start-up
// benchmark: one 360 x 336 window in a plain colour; a left click paints a 33 x 32 red box at
// the point; every event is printed on standard output, one line each; a close request or Escape
// ends it with status 0.
#include <cairo.h>

#include <cstdio>

#include "platform/backend/x11/x11_backend.h"
#include "platform/constants.h"
#include "tests/platform/backend/x11/event_text.h"

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 336;

void fill(cairo_surface_t* store, RECT const& r, double red, double green, double blue) {
    cairo_t* cr = cairo_create(store);
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
    cairo_destroy(cr);
}

bool ends(platform::Event const& event) {
    return event.type == platform::Event::Type::close ||
           (event.type == platform::Event::Type::key_down && event.key == VK_ESCAPE);
}

}  // namespace

int main(int, char** argv) {
    auto backend = platform::X11Backend::open(platform::window_class_for(argv[0]));
    if (!backend) {
        std::fprintf(stderr, "x11_demo: no display\n");
        return 1;
    }
    cairo_surface_t* store = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    fill(store, {0, 0, kWidth, kHeight}, 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0);
    platform::SurfaceCreateParams params;
    params.width = kWidth;
    params.height = kHeight;
    params.title = "X11 demo";
    params.backing = store;
    platform::SurfaceId const surface = backend->create(params);
    backend->show(surface, true);
    backend->activate(surface);

    platform::Event event;
    for (;;) {
        if (!backend->next_event(event, std::chrono::milliseconds(1000))) {
            continue;
        }
        std::printf("%s\n", x11_test::describe(event).c_str());
        std::fflush(stdout);
        if (ends(event)) {
            break;
        }
        if (event.type == platform::Event::Type::mouse_down &&
            event.button == platform::MouseButton::left) {
            RECT const box{event.x, event.y, event.x + 33, event.y + 32};
            fill(store, box, 1, 0, 0);
            backend->present(surface, box);
        }
    }
    backend->destroy(surface);
    cairo_surface_destroy(store);
    return 0;
}
