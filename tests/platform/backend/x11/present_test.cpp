// Pixels reach the server from the backing store: on present, when shown, and when exposed.
#include "tests/platform/backend/x11/backend_fixture.h"

namespace x11_test {
namespace {

using platform::Event;
using PresentTest = BackendTest;

// Paints the backing store only. Nothing reaches the server until the backend sends it, which lets
// the tests tell what was sent from what was merely drawn.
void fill(cairo_surface_t* store, RECT const& r, double red, double green, double blue) {
    cairo_t* cr = cairo_create(store);
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
    cairo_destroy(cr);
}

TEST_F(PresentTest, ShowingPutsTheWholeBackingStoreOnScreen) {
    platform::SurfaceId const id = create();
    backend->show(id, true);
    sync();
    // The corners catch an image that is cut short or shifted; the inner point catches wrong rows
    // or columns.
    for (auto const& [x, y] :
         {std::pair{0, 0}, {kWidth - 1, 0}, {37, 41}, {kWidth - 1, kHeight - 1}}) {
        EXPECT_EQ(peer.pixel(window(id), x, y), pattern(x, y)) << x << "," << y;
    }
}

TEST_F(PresentTest, PresentSendsExactlyThatRectangle) {
    platform::SurfaceId const id = create();
    backend->show(id, true);
    RECT const box{20, 10, 53, 42};  // 33 x 32
    // The whole store turns red but only the box is presented, so a pixel outside that still has
    // the pattern proves that no more than the box was sent.
    fill(backing(id), {0, 0, kWidth, kHeight}, 1, 0, 0);
    backend->present(id, box);
    sync();
    struct Case {
        int x, y;
        bool inside;
    };
    // Right and bottom are exclusive: 52, 41 is the last pixel inside, while x = 53 and y = 42 are
    // already outside. The others lie just past the left and top edges.
    Case const cases[] = {{20, 10, true},  {52, 41, true},  {35, 25, true}, {19, 10, false},
                          {53, 20, false}, {30, 42, false}, {30, 9, false}};
    for (Case const c : cases) {
        EXPECT_EQ(peer.pixel(window(id), c.x, c.y), c.inside ? 0xFF0000u : pattern(c.x, c.y))
            << c.x << "," << c.y;
    }
}

TEST_F(PresentTest, RectanglesBeyondTheStoreAreClipped) {
    platform::SurfaceId const id = create();
    backend->show(id, true);
    fill(backing(id), {0, 0, kWidth, kHeight}, 0, 0, 1);
    // Each of the first two rectangles overlaps the store in one corner, and that part must still
    // arrive. The pixel at 50, 50 is in none of the three, so it keeps the pattern although the
    // store is blue there.
    backend->present(id, {kWidth - 5, kHeight - 5, kWidth + 50, kHeight + 50});
    backend->present(id, {-10, -10, 3, 3});
    backend->present(id, {200, 200, 300, 300});
    sync();
    EXPECT_EQ(peer.pixel(window(id), kWidth - 1, kHeight - 1), 0x0000FFu);
    EXPECT_EQ(peer.pixel(window(id), 0, 0), 0x0000FFu);
    EXPECT_EQ(peer.pixel(window(id), 50, 50), pattern(50, 50));
}

TEST_F(PresentTest, ExposedAreasAreShownAgainWithoutTheProgram) {
    platform::SurfaceId const id = create();
    backend->show(id, true);
    // Drains what showing the window has queued, so that the one expose counted below is the one
    // the peer causes.
    pending();
    // Another client scribbles over the window, then the server asks for it to be redrawn.
    GC gc = XCreateGC(peer.display(), window(id), 0, nullptr);
    XSetForeground(peer.display(), gc, 0x00FF00);
    XFillRectangle(peer.display(), window(id), gc, 0, 0, kWidth, kHeight);
    XFreeGC(peer.display(), gc);
    peer.expose(window(id));

    std::vector<Event> const exposes = collect({Event::Type::expose}, 1);
    ASSERT_EQ(exposes.size(), 1u);
    EXPECT_EQ(exposes[0].surface, id);
    EXPECT_EQ(exposes[0].rect, (RECT{0, 0, kWidth, kHeight}));
    // The test never calls present after the damage; handling the expose must have sent the pixels
    // again.
    sync();
    EXPECT_EQ(peer.pixel(window(id), 5, 6), pattern(5, 6));
    EXPECT_EQ(peer.pixel(window(id), kWidth - 1, kHeight - 1), pattern(kWidth - 1, kHeight - 1));
}

TEST_F(PresentTest, HidingAndShowingAgainIsNotMinimisingAndShowsTheFrame) {
    platform::SurfaceId const id = create();
    backend->show(id, true);
    backend->show(id, false);
    // Drawn while the window is hidden and never presented, so showing it must send the store as
    // it is now, not the frame from before.
    fill(backing(id), {0, 0, kWidth, kHeight}, 1, 1, 1);
    backend->show(id, true);
    sync();
    EXPECT_EQ(peer.pixel(window(id), 7, 7), 0xFFFFFFu);
    for (Event const& event : pending()) {
        EXPECT_NE(event.type, Event::Type::minimised);
        EXPECT_NE(event.type, Event::Type::restored);
    }
}

}  // namespace
}  // namespace x11_test
