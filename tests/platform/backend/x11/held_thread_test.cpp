// While the program holds the thread (sleep, a long run of presents) the backend keeps the
// connection served: input waits in order, pings are answered, exposed areas shown again.
#include <gmock/gmock.h>

#include "tests/platform/backend/x11/backend_fixture.h"
#include "tests/platform/backend/x11/event_text.h"

namespace x11_test {
namespace {

using platform::Event;
using ::testing::Contains;
using ::testing::ElementsAre;
using namespace std::chrono_literals;

class HeldThreadTest : public BackendTest {
protected:
    // Watches the root window, where ping replies go.
    void watch_root() {
        XSelectInput(peer.display(), DefaultRootWindow(peer.display()), SubstructureNotifyMask);
        XSync(peer.display(), False);
    }
    bool ping_answered(Window window, long timestamp) {
        Atom const ping = peer.atom("_NET_WM_PING");
        Window const root = DefaultRootWindow(peer.display());
        return peer
            .wait_for(
                [&](XEvent const& e) {
                    return e.type == ClientMessage && e.xclient.window == root &&
                           Atom(e.xclient.data.l[0]) == ping && e.xclient.data.l[1] == timestamp &&
                           Window(e.xclient.data.l[2]) == window;
                },
                1s)
            .has_value();
    }
};

TEST_F(HeldThreadTest, InputDuringSleepComesAfterwardsInOrder) {
    platform::SurfaceId const id = create_active();
    std::string const w = std::to_string(window(id));
    xdotool("mousemove --window " + w + " 10 10 click 1 key b mousemove --window " + w +
            " 20 21 click 3");
    backend->sleep(100ms);
    std::vector<Event> const events =
        collect({Event::Type::mouse_down, Event::Type::mouse_up, Event::Type::key_down,
                 Event::Type::key_up, Event::Type::text},
                7);
    EXPECT_THAT(describe(events),
                ElementsAre("press left 10,10", "release left 10,10", "down 0x42", "text b",
                            "up 0x42", "press right 20,21", "release right 20,21"));
}

TEST_F(HeldThreadTest, PingIsAnsweredDuringSleep) {
    platform::SurfaceId const id = create_active();
    watch_root();
    peer.send_protocol(window(id), "_NET_WM_PING", 4242);
    backend->sleep(50ms);
    EXPECT_TRUE(ping_answered(window(id), 4242));
    EXPECT_THAT(describe(pending()), ElementsAre());  // a ping is not an event of the program
}

TEST_F(HeldThreadTest, PingIsAnsweredDuringALongRunOfPresents) {
    platform::SurfaceId const id = create_active();
    watch_root();
    peer.send_protocol(window(id), "_NET_WM_PING", 777);
    auto const until = std::chrono::steady_clock::now() + 100ms;
    while (std::chrono::steady_clock::now() < until) {
        backend->present(id, {0, 0, 33, 32});
    }
    EXPECT_TRUE(ping_answered(window(id), 777));
}

TEST_F(HeldThreadTest, ExposedAreaIsShownAgainDuringSleep) {
    platform::SurfaceId const id = create_active();
    GC gc = XCreateGC(peer.display(), window(id), 0, nullptr);
    XFillRectangle(peer.display(), window(id), gc, 0, 0, kWidth, kHeight);
    XFreeGC(peer.display(), gc);
    peer.expose(window(id));
    backend->sleep(50ms);
    EXPECT_EQ(peer.pixel(window(id), 60, 30), pattern(60, 30));
}

TEST_F(HeldThreadTest, NextEventGivesUpAfterItsWaitWithoutInput) {
    create_active();
    Event event;
    EXPECT_FALSE(backend->next_event(event, 20ms));
}

// A click on one surface during a sleep, then a close request to the other one, which shows that
// the click has reached the queue: without the destroy the click is delivered, with it nothing of
// that surface is.
TEST_F(HeldThreadTest, DestroyingASurfaceDropsItsWaitingInput) {
    for (bool const destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "kept");
        platform::SurfaceId const other = create_active();
        platform::SurfaceId const clicked = create_active();
        xdotool("mousemove --window " + std::to_string(window(clicked)) + " 5 5 click 1");
        peer.send_protocol(window(other), "WM_DELETE_WINDOW");
        backend->sleep(50ms);
        if (destroy) {
            backend->destroy(clicked);
        }
        std::vector<std::string> of_clicked;
        std::vector<std::string> of_other;
        for (Event const& event : pending()) {
            if (event.type == Event::Type::mouse_move) {
                continue;  // the pointer's way to the surface
            }
            (event.surface == clicked ? of_clicked : of_other).push_back(describe(event));
        }
        EXPECT_THAT(of_other, Contains("close"));  // and an expose once the other one has gone
        if (destroy) {
            EXPECT_THAT(of_clicked, ElementsAre());
        } else {
            EXPECT_THAT(of_clicked, ElementsAre("press left 5,5", "release left 5,5"));
            backend->destroy(clicked);
        }
        backend->destroy(other);
    }
}

}  // namespace
}  // namespace x11_test
