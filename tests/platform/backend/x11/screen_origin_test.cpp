// Where the backend's windows are on the screen: where it put them, and where another client
// (a window manager, xdotool) moves them, popups included.
#include "tests/platform/backend/x11/backend_fixture.h"

namespace x11_test {
namespace {

using ScreenOriginTest = BackendTest;

POINT OnScreen(Display* display, Window window) {
    int x = 0;
    int y = 0;
    Window child = None;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y};
}

TEST_F(ScreenOriginTest, FollowsTheWindowWhereverItGoes) {
    platform::SurfaceId const owner = create_active();
    EXPECT_EQ(backend->screen_origin(owner), OnScreen(peer.display(), window(owner)));
    platform::SurfaceCreateParams params;
    params.kind = platform::SurfaceKind::popup;
    params.owner = owner;
    params.position = {30, 20};
    platform::SurfaceId const popup = create(params);
    backend->show(popup, true);
    sync();
    EXPECT_EQ(backend->screen_origin(popup), OnScreen(peer.display(), window(popup)));

    XMoveWindow(peer.display(), window(owner), 123, 45);
    XSync(peer.display(), False);
    for (int pass = 0; pass < 20 && !(backend->screen_origin(owner) == POINT{123, 45}); ++pass) {
        pending();
    }
    EXPECT_EQ(backend->screen_origin(owner), (POINT{123, 45}));
}

}  // namespace
}  // namespace x11_test
