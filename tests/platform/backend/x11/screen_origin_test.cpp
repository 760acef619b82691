// Where the backend's windows are on the screen: where it put them, and where another client
// (a window manager, xdotool) moves them, popups included.
#include "tests/platform/backend/x11/backend_fixture.h"

namespace x11_test {
namespace {

using ScreenOriginTest = BackendTest;

TEST_F(ScreenOriginTest, FollowsTheWindowWhereverItGoes) {
    platform::SurfaceId const owner = create_active();
    EXPECT_EQ(backend->screen_origin(owner), on_screen(window(owner)));
    platform::SurfaceId const popup = create(popup_at(owner, {30, 20}));
    backend->show(popup, true);
    sync();
    EXPECT_EQ(backend->screen_origin(popup), on_screen(window(popup)));

    XMoveWindow(peer.display(), window(owner), 123, 45);
    XSync(peer.display(), False);
    for (int pass = 0; pass < 20 && !(backend->screen_origin(owner) == POINT{123, 45}); ++pass) {
        pending();
    }
    EXPECT_EQ(backend->screen_origin(owner), (POINT{123, 45}));
}

}  // namespace
}  // namespace x11_test
