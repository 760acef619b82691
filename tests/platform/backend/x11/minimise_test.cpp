// Minimising and restoring, with the test in the window manager's place (Xvfb has none).
#include <gmock/gmock.h>

#include "tests/platform/backend/x11/backend_fixture.h"
#include "tests/platform/backend/x11/event_text.h"

namespace x11_test {
namespace {

using platform::Event;
using ::testing::ElementsAre;
using namespace std::chrono_literals;

using MinimiseTest = BackendTest;

// Keeps only the minimised and restored events, as text and in their order, so that focus, expose
// or other events in between do not disturb the exact comparisons below.
std::vector<std::string> state_changes(std::vector<Event> const& events) {
    std::vector<std::string> changes;
    for (Event const& event : events) {
        if (event.type == Event::Type::minimised || event.type == Event::Type::restored) {
            changes.push_back(describe(event));
        }
    }
    return changes;
}

TEST_F(MinimiseTest, IconifyAsksTheWindowManagerAndItsAnswerIsReported) {
    platform::SurfaceId const id = create_active();
    Window const w = window(id);
    // Comes after the window is mapped and before the request: from here on the root's client
    // messages reach the peer, and mapping by the backend is redirected to it.
    peer.become_window_manager();

    backend->minimise(id);
    std::optional<XEvent> const request = peer.wait_for(
        [&](XEvent const& e) {
            return e.type == ClientMessage && e.xclient.window == w &&
                   e.xclient.message_type == peer.atom("WM_CHANGE_STATE") &&
                   e.xclient.data.l[0] == IconicState;
        },
        1s);
    ASSERT_TRUE(request);
    // The manager's answer has two parts, the state property and the unmap, yet exactly one
    // "minimised" is expected from both.
    peer.set_wm_state(w, IconicState);
    peer.unmap(w);
    backend->sleep(50ms);
    EXPECT_THAT(state_changes(pending()), ElementsAre("minimised"));

    backend->restore(id);
    // The redirected map leaves the window unmapped until the peer maps it itself; a redirecting
    // client's own map request is carried out directly.
    ASSERT_TRUE(peer.wait_for(
        [&](XEvent const& e) { return e.type == MapRequest && e.xmaprequest.window == w; }, 1s));
    peer.set_wm_state(w, NormalState);
    peer.map(w);
    backend->sleep(50ms);
    EXPECT_THAT(state_changes(pending()), ElementsAre("restored"));
}

TEST_F(MinimiseTest, HiddenStateOfAManagerThatKeepsWindowsMapped) {
    platform::SurfaceId const id = create_active();
    // The window is never unmapped here, so the property alone has to produce both events.
    peer.set_net_wm_state(window(id), {peer.atom("_NET_WM_STATE_HIDDEN")});
    backend->sleep(30ms);
    peer.set_net_wm_state(window(id), {});
    backend->sleep(30ms);
    EXPECT_THAT(state_changes(pending()), ElementsAre("minimised", "restored"));
}

TEST_F(MinimiseTest, UnmappedByAnotherClientWithoutManagerCountsAsMinimised) {
    platform::SurfaceId const id = create_active();
    // No WM_STATE is set in this test; the unmap and the map are the only signs.
    peer.unmap(window(id));
    backend->sleep(30ms);
    peer.map(window(id));
    backend->sleep(30ms);
    EXPECT_THAT(state_changes(pending()), ElementsAre("minimised", "restored"));
    sync();
    EXPECT_EQ(peer.pixel(window(id), 3, 4), pattern(3, 4));  // shown again on its expose
}

}  // namespace
}  // namespace x11_test
