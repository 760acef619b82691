// A scaled surface on the server: its window holds the device pixels, logical rectangles are
// presented rounded outward, and input and the screen size come back in logical pixels.
#include <algorithm>

#include "tests/platform/backend/device_rounding_cases.h"
#include "tests/platform/backend/x11/backend_fixture.h"
#include "tests/platform/backend/x11/xvfb_server.h"

namespace x11_test {
namespace {

using platform::Event;

class DevicePixelsTest : public BackendTest {
protected:
    // Puts a backend of scale 1.5 in the fixture's member before a test makes any surface. Several
    // tests give their surface another scale, which shows that the surface's own scale counts
    // there.
    DevicePixelsTest() {
        backend = platform::X11Backend::open({"backend-test", "Backend-test"},
                                             shared_display().c_str(), 1.5);
    }
    // The low 24 bits of the pattern, the form in which the colours read from the server are
    // compared.
    static std::uint32_t device_pattern(int x, int y) { return pattern(x, y) & 0xFFFFFF; }

    // The smallest rectangle holding every red pixel of the window; empty when it has none.
    RECT red_area(platform::SurfaceId id) const {
        // The backing store's size is used as the window's size in device pixels. XGetImage fails
        // if the area reaches outside the window.
        int const width = cairo_image_surface_get_width(backing(id));
        int const height = cairo_image_surface_get_height(backing(id));
        XImage* const image = XGetImage(peer.display(), window(id), 0, 0, unsigned(width),
                                        unsigned(height), AllPlanes, ZPixmap);
        // Starts inside out, so that the first red pixel sets all four sides: a pixel at 4,1 gives
        // left 4, top 1, right 5, bottom 2. Right and bottom are exclusive.
        RECT area{width, height, 0, 0};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if ((XGetPixel(image, x, y) & 0xFFFFFF) == 0xFF0000) {
                    area = {std::min<LONG>(area.left, x), std::min<LONG>(area.top, y),
                            std::max<LONG>(area.right, x + 1), std::max<LONG>(area.bottom, y + 1)};
                }
            }
        }
        XDestroyImage(image);
        // Without a red pixel left is still the width and right still 0, which is returned as an
        // all-zero rectangle.
        return area.left < area.right ? area : RECT{};
    }
};

// 1024 / 1.5 is 682.67, so the logical size is rounded down to whole pixels; 768 / 1.5 is exactly
// 512.
TEST_F(DevicePixelsTest, TheBackendsScaleIsTheOneAskedFor) {
    EXPECT_EQ(backend->scale(), 1.5);
    EXPECT_EQ(backend->screen_size(), (SIZE{682, 512})) << "1024 x 768 device pixels";
}

TEST_F(DevicePixelsTest, TheWindowHoldsTheDevicePixels) {
    platform::SurfaceId const id = create({}, 2);
    backend->show(id, true);
    // The peer has its own connection, so it may look only after the server has handled the
    // backend's requests.
    sync();
    XWindowAttributes attributes{};
    XGetWindowAttributes(peer.display(), window(id), &attributes);
    EXPECT_EQ(attributes.width, 2 * kWidth);
    EXPECT_EQ(attributes.height, 2 * kHeight);
    // The first and the last pixel show that the store is neither shifted nor cropped; the odd
    // point inside shows that pixels are not doubled from logical ones.
    for (auto const& [x, y] : {std::pair{0, 0}, {2 * kWidth - 1, 2 * kHeight - 1}, {101, 77}}) {
        EXPECT_EQ(peer.pixel(window(id), x, y), device_pattern(x, y)) << x << "," << y;
    }
}

TEST_F(DevicePixelsTest, ALogicalRectangleIsPresentedRoundedOutward) {
    platform::SurfaceId const id = create({}, 1.5);
    backend->show(id, true);
    // The whole store turns red but only a part is presented, so any pixel outside that part must
    // still show the pattern sent by show().
    cairo_t* cr = cairo_create(backing(id));
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Logical 3..9 x 1..5 covers device 4.5..13.5 x 1.5..7.5: pixels 4..13 x 1..7.
    backend->present(id, {3, 1, 9, 5});
    sync();
    struct Case {
        int x, y;
        bool sent;
    };
    // Two opposite corners of the sent area, then one pixel just beyond each of its left, right,
    // top and bottom sides.
    Case const cases[] = {{4, 1, true},   {13, 7, true}, {3, 4, false},
                          {14, 4, false}, {8, 0, false}, {8, 8, false}};
    for (Case const c : cases) {
        EXPECT_EQ(peer.pixel(window(id), c.x, c.y), c.sent ? 0xFF0000u : device_pattern(c.x, c.y))
            << c.x << "," << c.y;
    }
}

// The shared table of device rounding, as the server receives it.
TEST_F(DevicePixelsTest, PresentedRectanglesAtTheDesktopsScales) {
    // The table's expected rectangles depend on the surface's size, so a different size must stop
    // the build.
    static_assert(device_rounding::kWidth == kWidth && device_rounding::kHeight == kHeight);
    for (device_rounding::Case const& c : device_rounding::cases()) {
        platform::SurfaceId const id = create({}, c.scale);
        backend->show(id, true);
        cairo_t* cr = cairo_create(backing(id));
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        backend->present(id, c.logical);
        sync();
        // The table may write an empty result with any coordinates, while red_area() reports
        // nothing found as zeros; both are brought to that form.
        bool const empty = c.device.left >= c.device.right || c.device.top >= c.device.bottom;
        EXPECT_EQ(red_area(id), empty ? RECT{} : c.device) << device_rounding::describe(c);
        backend->destroy(id);
    }
}

TEST_F(DevicePixelsTest, PointerInputArrivesInLogicalPixels) {
    platform::SurfaceId const id = create({}, 2);
    backend->show(id, true);
    backend->activate(id);
    collect({Event::Type::focus_in}, 1);
    // Odd device coordinates show the rounding: 41 / 2 and 21 / 2 are rounded down to 20 and 10.
    xdotool("mousemove --window " + std::to_string(window(id)) + " 41 21 click 1");
    std::vector<Event> const presses = collect({Event::Type::mouse_down}, 1);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].x, 20);
    EXPECT_EQ(presses[0].y, 10);
}

TEST_F(DevicePixelsTest, ExposedAreasAreReportedInLogicalPixels) {
    platform::SurfaceId const id = create({}, 2);
    backend->show(id, true);
    // Takes away the exposes caused by showing the surface, so that the one collected below comes
    // from the peer's request. Its 240 x 160 device pixels are reported as 120 x 80.
    pending();
    peer.expose(window(id));
    std::vector<Event> const exposes = collect({Event::Type::expose}, 1);
    ASSERT_EQ(exposes.size(), 1u);
    EXPECT_EQ(exposes[0].rect, (RECT{0, 0, kWidth, kHeight}));
}

}  // namespace
}  // namespace x11_test
