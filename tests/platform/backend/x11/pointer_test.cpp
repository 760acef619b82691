// The pointer's shape over a surface, as the server shows it: the I-beam and the arrow are
// different images, and neither is the bare server's default cross that the root window shows.
#include <vector>

// The fixture brings GoogleTest before Xlib's macros.
#include "tests/platform/backend/x11/backend_fixture.h"

#include <X11/extensions/Xfixes.h>

namespace x11_test {
namespace {

using PointerTest = BackendTest;

struct CursorImage {
    int width = 0;
    int height = 0;
    int x_hot = 0;
    int y_hot = 0;
    std::vector<unsigned long> pixels;
    friend bool operator==(CursorImage const&, CursorImage const&) = default;
};

// The image of the pointer where it is now.
CursorImage Shown(Display* display) {
    XSync(display, False);
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr) {
        return {};
    }
    CursorImage shown{
        image->width, image->height, image->xhot, image->yhot,
        std::vector<unsigned long>(image->pixels,
                                   image->pixels + std::size_t(image->width) * image->height)};
    XFree(image);
    return shown;
}

TEST_F(PointerTest, TheTextAndArrowShapesAreTheirOwnImages) {
    platform::SurfaceId const id = create_active();
    xdotool("mousemove 1 1");  // over the bare root, far from the centred window
    CursorImage const root = Shown(peer.display());
    xdotool("mousemove --window " + std::to_string(window(id)) + " 10 10");
    backend->set_pointer_shape(id, platform::PointerShape::text);
    sync();
    CursorImage const text = Shown(peer.display());
    backend->set_pointer_shape(id, platform::PointerShape::arrow);
    sync();
    CursorImage const arrow = Shown(peer.display());
    ASSERT_GT(text.width, 0);
    EXPECT_NE(text, arrow);
    EXPECT_NE(arrow, root) << "the arrow is not the server's default";
    EXPECT_NE(text, root);
}

}  // namespace
}  // namespace x11_test
