// Popup surfaces: override-redirect windows transient for their owner, placed at a position in
// the owner and kept on the screen, holding the pointer while shown.

#include "tests/platform/backend/x11/backend_fixture.h"

namespace x11_test {
namespace {

using platform::Event;
using PopupTest = BackendTest;

TEST_F(PopupTest, APopupIsAnUnmanagedWindowTransientForItsOwnerAtItsPosition) {
    platform::SurfaceId const owner = create_active();
    platform::SurfaceId const popup = create(popup_at(owner, {30, 20}));
    // The window's attributes are read only after the show and the sync, since it has to be mapped
    // by then.
    backend->show(popup, true);
    sync();
    XWindowAttributes attributes{};
    XGetWindowAttributes(peer.display(), window(popup), &attributes);
    EXPECT_TRUE(attributes.override_redirect);
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_EQ(peer.transient_for(window(popup)), window(owner));
    EXPECT_EQ(peer.atoms(window(popup), "_NET_WM_WINDOW_TYPE"),
              std::vector<Atom>{peer.atom("_NET_WM_WINDOW_TYPE_POPUP_MENU")});
    // The owner's position is read from the server rather than assumed, so the offset of 30, 20
    // holds wherever the owner was placed.
    POINT const base = on_screen(window(owner));
    EXPECT_EQ(on_screen(window(popup)), (POINT{base.x + 30, base.y + 20}));
    EXPECT_EQ(peer.pixel(window(popup), 7, 9), pattern(7, 9));
}

TEST_F(PopupTest, APopupIsKeptOnTheScreen) {
    platform::SurfaceId const owner = create_active();
    // Far beyond the screen on both axes, so the popup must end flush with the bottom right
    // corner: the screen's size less its own.
    platform::SurfaceId const popup = create(popup_at(owner, {5000, 5000}));
    backend->show(popup, true);
    sync();
    Screen* screen = DefaultScreenOfDisplay(peer.display());
    EXPECT_EQ(on_screen(window(popup)),
              (POINT{WidthOfScreen(screen) - kWidth, HeightOfScreen(screen) - kHeight}));
}

TEST_F(PopupTest, WhileShownAPressAnywhereReachesThePopup) {
    platform::SurfaceId const owner = create_active();
    platform::SurfaceId const popup = create(popup_at(owner, {0, 0}));
    backend->show(popup, true);
    // Measured before the click, because the press is reported relative to this corner: with the
    // corner at x = 300, a press at 1000 has x = 700.
    POINT const corner = on_screen(window(popup));
    // Far from both windows, on the bare root.
    xdotool("mousemove 1000 700 click 1");
    std::vector<Event> const presses = collect({Event::Type::mouse_down}, 1);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].surface, popup);
    EXPECT_EQ(presses[0].x, 1000 - corner.x) << "outside the popup, in its coordinates";
    // Destroying the popup has to release the pointer as well; the second click then falls on the
    // root window, and no surface gets a press.
    backend->destroy(popup);
    xdotool("mousemove 1000 700 click 1");
    EXPECT_TRUE(collect({Event::Type::mouse_down}, 1).empty()) << "the pointer is free again";
}

}  // namespace
}  // namespace x11_test
