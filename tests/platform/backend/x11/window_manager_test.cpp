// What the window manager sees and asks: the position hints of a placed window, the time of the
// user's input on activation requests, a resize by another client, and a close request while
// the program holds the thread.
#include <X11/Xatom.h>
#include <gmock/gmock.h>

#include "tests/platform/backend/x11/backend_fixture.h"
#include "tests/platform/backend/x11/event_text.h"

namespace x11_test {
namespace {

using platform::Event;
using ::testing::ElementsAre;
using namespace std::chrono_literals;

using WindowManagerTest = BackendTest;

// The backend places the owned dialog itself, and the test compares the hints with where the
// dialog really is on the screen. A position in the hints that differed from the real one would
// let a window manager move the window when it maps it.
TEST_F(WindowManagerTest, HintsCarryThePositionWhereTheWindowWasPlaced) {
    platform::SurfaceId const owner = create_active();
    platform::SurfaceCreateParams owned;
    owned.owner = owner;
    owned.modal = true;
    Window const dialog = window(create(owned));
    sync();
    std::optional<XSizeHints> const hints = peer.size_hints(dialog);
    ASSERT_TRUE(hints);
    EXPECT_EQ(hints->flags & PPosition, PPosition);
    POINT const at = on_screen(dialog);
    EXPECT_EQ(hints->x, at.x);
    EXPECT_EQ(hints->y, at.y);
    // Same size as its owner: exactly over it.
    EXPECT_EQ(at, on_screen(window(owner)));
}

TEST_F(WindowManagerTest, ActivationCarriesTheTimeOfTheUsersInput) {
    platform::SurfaceId const first = create_active();
    std::string const w = std::to_string(window(first));
    xdotool("mousemove --window " + w + " 10 10 click 1 key b");
    // The key's release is the last event of this input, so waiting for it means that the click
    // and the key have been taken in before the property is read.
    collect({Event::Type::key_up}, 1);
    std::vector<unsigned long> const user_time =
        peer.items(window(first), "_NET_WM_USER_TIME", XA_CARDINAL);
    ASSERT_EQ(user_time.size(), 1u);
    EXPECT_NE(user_time[0], 0u);

    // The peer takes the window manager's role before restore() is called, since it has to receive
    // the request that restore() sends.
    peer.become_window_manager();
    platform::SurfaceCreateParams owned;
    owned.owner = first;
    platform::SurfaceId const second = create(owned);
    EXPECT_EQ(peer.items(window(second), "_NET_WM_USER_TIME", XA_CARDINAL), user_time)
        << "a window opened by that input says so";
    backend->restore(first);
    std::optional<XEvent> const request = peer.wait_for(
        [&](XEvent const& e) {
            return e.type == ClientMessage &&
                   e.xclient.message_type == peer.atom("_NET_ACTIVE_WINDOW");
        },
        1s);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->xclient.window, window(first));
    EXPECT_EQ(request->xclient.data.l[0], 1) << "from an application";
    // Client message data are signed longs and property items unsigned ones, hence the cast before
    // the two times are compared.
    EXPECT_EQ(static_cast<unsigned long>(request->xclient.data.l[1]), user_time[0]);
    EXPECT_EQ(Window(request->xclient.data.l[2]), window(first)) << "our active window";
}

// Shown at start, with no input of the user's and no launch time to name: the window manager
// decides, and is not sent a request that it would take for focus stealing.
TEST_F(WindowManagerTest, NoActivationIsRequestedWithoutATime) {
    // The peer is no window manager here, so it selects the root window's substructure events
    // itself. Without this it would receive no such request, and the test would pass whatever the
    // backend sent.
    XSelectInput(peer.display(), DefaultRootWindow(peer.display()), SubstructureNotifyMask);
    XSync(peer.display(), False);
    platform::SurfaceId const id = create_active();
    backend->restore(id);
    sync();
    // The round trip brings every event that the server has already sent to the peer into its
    // queue, so the wait below needs no time.
    XSync(peer.display(), False);
    EXPECT_FALSE(peer.wait_for(
        [&](XEvent const& e) {
            return e.type == ClientMessage &&
                   e.xclient.message_type == peer.atom("_NET_ACTIVE_WINDOW");
        },
        0ms));
}

struct FocusCase {
    char const* name;
    bool root_names_a_window;  // the root's _NET_SUPPORTING_WM_CHECK
    bool window_names_itself;  // that window's own
    bool takes_the_focus;
};

// A window manager's check on the root, as a running one leaves it, or as one that is gone
// leaves it behind; removed at the end.
class ManagerCheck {
public:
    ManagerCheck(ServerPeer& peer, FocusCase const& c)
        : peer_(peer),
          window_(XCreateSimpleWindow(peer.display(), DefaultRootWindow(peer.display()), 0, 0, 1, 1,
                                      0, 0, 0)) {
        if (c.root_names_a_window) {
            set(DefaultRootWindow(peer.display()));
        }
        if (c.window_names_itself) {
            set(window_);
        }
        XSync(peer.display(), False);
    }
    ~ManagerCheck() {
        XDeleteProperty(peer_.display(), DefaultRootWindow(peer_.display()), property());
        XDestroyWindow(peer_.display(), window_);
        XSync(peer_.display(), False);
    }
    ManagerCheck(ManagerCheck const&) = delete;
    ManagerCheck& operator=(ManagerCheck const&) = delete;

private:
    Atom property() const { return peer_.atom("_NET_SUPPORTING_WM_CHECK"); }
    void set(Window on) {
        XChangeProperty(peer_.display(), on, property(), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char const*>(&window_), 1);
    }

    ServerPeer& peer_;
    Window window_;
};

// Another program's window has the focus when the board is shown and activated: a window
// manager gives the focus or refuses it, so the board leaves it where it is; with none, or with
// the check of one that is gone, the board takes it itself.
TEST_F(WindowManagerTest, TheWindowTakesTheFocusItselfOnlyWithoutAWindowManager) {
    FocusCase const cases[] = {
        {"no window manager", false, false, true},
        {"a window manager", true, true, false},
        {"the check of a window manager gone", true, false, true},
    };
    Display* const display = peer.display();
    for (FocusCase const& c : cases) {
        ManagerCheck const check(peer, c);
        Window const other =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        peer.map(other);
        XSetInputFocus(display, other, RevertToParent, CurrentTime);
        XSync(display, False);
        platform::SurfaceId const id = create();
        backend->show(id, true);
        backend->activate(id);
        sync();
        Window focus = None;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        EXPECT_EQ(focus, c.takes_the_focus ? window(id) : other) << c.name;
        backend->destroy(id);
        XDestroyWindow(display, other);
        XSync(display, False);
    }
}

TEST_F(WindowManagerTest, AreaBeyondTheBackingStoreShowsTheBackground) {
    platform::SurfaceCreateParams params;
    // RGB puts red in the low byte, giving 0x563412, while the pixels read from the server have
    // red in the high byte, hence 0x123456 below.
    params.background = RGB(0x12, 0x34, 0x56);
    platform::SurfaceId const id = create_active(params);
    XResizeWindow(peer.display(), window(id), kWidth + 30, kHeight + 20);
    XSync(peer.display(), False);
    backend->sleep(50ms);
    sync();
    struct Probe {
        int x;
        int y;
        std::uint32_t expected;
    };
    // Three probes lie in the added strips on the right, at the bottom and in their common corner,
    // where kWidth + 29 is the last column of the new width kWidth + 30. The fourth is the last
    // pixel of the old area and must still show the pattern.
    for (Probe const p : {Probe{kWidth + 5, 5, 0x123456}, Probe{5, kHeight + 5, 0x123456},
                          Probe{kWidth + 29, kHeight + 19, 0x123456},
                          Probe{kWidth - 1, kHeight - 1, pattern(kWidth - 1, kHeight - 1)}}) {
        EXPECT_EQ(peer.pixel(window(id), p.x, p.y), p.expected) << p.x << "," << p.y;
    }
}

TEST_F(WindowManagerTest, ACloseRequestTakenDuringSleepEndsItAtOnce) {
    platform::SurfaceId const id = create_active();
    std::vector<platform::SurfaceId> offered;
    // Returning true takes the request: the sleep ends and no close event is queued for it.
    backend->set_hold_close_handler([&](platform::SurfaceId surface) {
        offered.push_back(surface);
        return true;
    });
    xdotool("key b");
    peer.send_protocol(window(id), "WM_DELETE_WINDOW");
    auto const before = backend->now();
    backend->sleep(30s);
    // The limit lies far below the 30 seconds asked for, yet leaves room for a slow machine.
    EXPECT_LT(backend->now() - before, std::chrono::seconds(10))
        << "the sleep did not wait out its duration";
    EXPECT_THAT(offered, ElementsAre(id));
    EXPECT_THAT(describe(pending()), ElementsAre("down 0x42", "text b", "up 0x42"))
        << "the rest of the input stays queued, the request is gone";
}

TEST_F(WindowManagerTest, ACloseRequestRefusedStaysQueuedInItsPlace) {
    platform::SurfaceId const id = create_active();
    backend->set_hold_close_handler([](platform::SurfaceId) { return false; });
    xdotool("key b");
    // The b is taken in before the peer sends its request, so that the order expected below is
    // settled.
    sync();
    peer.send_protocol(window(id), "WM_DELETE_WINDOW");
    xdotool("key c");
    // The sleep is what offers the request to the handler; as the handler refuses, it stays
    // between b and c.
    backend->sleep(50ms);
    EXPECT_THAT(describe(pending()), ElementsAre("down 0x42", "text b", "up 0x42", "close",
                                                 "down 0x43", "text c", "up 0x43"));
}

}  // namespace
}  // namespace x11_test
