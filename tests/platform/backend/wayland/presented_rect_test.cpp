// The shared table of device rounding, as the compositor is told it: the damage of each present,
// read from libwayland's own log of the requests sent (WAYLAND_DEBUG=client).
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/wayland/wayland_backend.h"
#include "platform/device_scale.h"
#include "tests/platform/backend/device_rounding_cases.h"
#include "tests/platform/backend/wayland/sway_server.h"

namespace {

// What the process writes to its standard error while it lives.
class ErrorCapture {
public:
    // Descriptor 2 is pointed at a temporary file and a duplicate of the old one is kept for the
    // destructor. The flush comes first so that text already buffered still goes to the old place.
    ErrorCapture() : saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        std::FILE* const file = std::tmpfile();
        dup2(fileno(file), STDERR_FILENO);
        file_ = file;
    }
    // Flushed while descriptor 2 still leads to the file, or captured text would spill into the
    // restored standard error.
    ~ErrorCapture() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        std::fclose(file_);
    }
    // A copy would restore and close the same descriptor and file a second time.
    ErrorCapture(ErrorCapture const&) = delete;
    ErrorCapture& operator=(ErrorCapture const&) = delete;

    // The file shares its position with descriptor 2, so reading through to the end also puts
    // later writes back at the end.
    std::string text() const {
        std::fflush(stderr);
        std::string all;
        std::rewind(file_);
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
            all.push_back(char(c));
        }
        return all;
    }

private:
    int saved_;
    std::FILE* file_;
};

// The rectangles of the wl_surface.damage_buffer requests in a request log.
std::vector<RECT> damage_in(std::string const& log) {
    std::vector<RECT> damage;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::size_t const at = line.find(".damage_buffer(");
        if (at == std::string::npos) {
            continue;
        }
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        if (std::sscanf(line.c_str() + at, ".damage_buffer(%d, %d, %d, %d)", &x, &y, &width,
                        &height) == 4) {
            // The request carries a size and RECT holds edges: (3, 4, 7, 8) becomes {3, 4, 10,
            // 12}.
            damage.push_back({x, y, x + width, y + height});
        }
    }
    return damage;
}

TEST(WaylandPresentedRect, PresentedRectanglesAtTheDesktopsScales) {
    wayland_test::shared_sway();
    // Set before the backend opens, because libwayland reads this variable when the client
    // connects.
    setenv("WAYLAND_DEBUG", "client", 1);
    auto backend = platform::WaylandBackend::open("rounding-test");
    ASSERT_TRUE(backend) << "no connection to the test's sway";
    for (device_rounding::Case const& c : device_rounding::cases()) {
        cairo_surface_t* const store = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, platform::device_length(device_rounding::kWidth, c.scale),
            platform::device_length(device_rounding::kHeight, c.scale));
        cairo_surface_set_device_scale(store, c.scale, c.scale);
        platform::SurfaceCreateParams params;
        // The surface is sized in logical units, while the store above is sized in device pixels.
        params.width = device_rounding::kWidth;
        params.height = device_rounding::kHeight;
        params.backing = store;
        platform::SurfaceId const id = backend->create(params);
        backend->show(id, true);
        std::vector<RECT> damage;
        {
            // The capture starts after show, so damage sent for the first mapping is not counted
            // with that of present.
            ErrorCapture const capture;
            backend->present(id, c.logical);
            damage = damage_in(capture.text());
        }
        // A rectangle with no area in device pixels must cause no damage request at all.
        bool const empty = c.device.left >= c.device.right || c.device.top >= c.device.bottom;
        EXPECT_EQ(damage, empty ? std::vector<RECT>{} : std::vector<RECT>{c.device})
            << device_rounding::describe(c);
        backend->destroy(id);
        cairo_surface_destroy(store);
    }
}

}  // namespace
