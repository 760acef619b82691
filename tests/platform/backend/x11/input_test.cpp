// What a person does at the server (through xdotool) becomes the layer's events.
#include <gmock/gmock.h>

#include <X11/keysym.h>

#include "platform/constants.h"
#include "tests/platform/backend/x11/backend_fixture.h"
#include "tests/platform/backend/x11/event_text.h"

namespace x11_test {
namespace {

using platform::Event;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using InputTest = BackendTest;

// Text belongs with the key events because its place between press and release is checked too.
constexpr std::initializer_list<Event::Type> kKeyEvents{Event::Type::key_down, Event::Type::key_up,
                                                        Event::Type::text};
constexpr std::initializer_list<Event::Type> kButtonEvents{Event::Type::mouse_down,
                                                           Event::Type::mouse_up};

// Drops events of other kinds, such as motion or exposes that happen to come in between, and keeps
// the order of the rest.
std::vector<std::string> only(std::vector<Event> const& events,
                              std::initializer_list<Event::Type> kinds) {
    std::vector<Event> kept;
    for (Event const& event : events) {
        if (std::find(kinds.begin(), kinds.end(), event.type) != kinds.end()) {
            kept.push_back(event);
        }
    }
    return describe(kept);
}

// X reports the modifiers as they were just before each event. So in shift+Tab the press of shift
// carries no modifier, its release still carries shift, and the later release of Tab carries none.
// Keys such as Tab, Return and BackSpace, and letters held with ctrl, must give no text.
TEST_F(InputTest, KeysBecomeVirtualKeysWithModifiersAndTypedText) {
    struct Case {
        char const* xdotool;
        std::vector<std::string> events;
    };
    // xdotool releases the modifiers before the key.
    Case const cases[] = {
        {"key Tab", {"down 0x09", "up 0x09"}},
        {"key shift+Tab", {"down 0x10", "down 0x09 shift", "up 0x10 shift", "up 0x09"}},
        {"key Escape", {"down 0x1B", "up 0x1B"}},
        {"key Return", {"down 0x0D", "up 0x0D"}},
        {"key KP_Enter", {"down 0x0D", "up 0x0D"}},
        {"key BackSpace", {"down 0x08", "up 0x08"}},
        {"key space", {"down 0x20", "text  ", "up 0x20"}},
        {"key a", {"down 0x41", "text a", "up 0x41"}},
        {"key shift+a", {"down 0x10", "down 0x41 shift", "text A", "up 0x10 shift", "up 0x41"}},
        {"key ctrl+a", {"down 0x11", "down 0x41 ctrl", "up 0x11 ctrl", "up 0x41"}},
        {"key alt+F4", {"down 0x12", "down 0x73 alt", "up 0x12 alt", "up 0x73"}},
        {"key 7", {"down 0x37", "text 7", "up 0x37"}},
        {"key Left", {"down 0x25", "up 0x25"}},
        {"key F1", {"down 0x70", "up 0x70"}},
        {"type é", {"text é"}},
        {"key dead_acute e", {"text é", "up 0x45"}},  // the input method takes the press
    };
    // As on a French keyboard: é and the dead acute on keys of their own. (Left to xdotool, it
    // would map them only for the moment of the key press, before the backend reads the press.)
    peer.map_spare_keys({XK_eacute, XK_dead_acute});
    platform::SurfaceId const id = create_active();
    for (Case const& c : cases) {
        xdotool(c.xdotool);
        // Waits for as many events as expected, then adds whatever else has come. A missing event
        // shows as a shorter list and a surplus one as a longer list, instead of spilling into the
        // next case.
        std::vector<Event> events = collect(kKeyEvents, c.events.size());
        std::vector<Event> const extra = pending();
        events.insert(events.end(), extra.begin(), extra.end());
        EXPECT_THAT(only(events, kKeyEvents), ElementsAreArray(c.events)) << c.xdotool;
        // Covers the events that only() leaves out as well: with a single surface, all of them
        // must name it.
        for (Event const& event : events) {
            EXPECT_EQ(event.surface, id);
        }
    }
}

// The input method opens when input is first waited for, after the first frame. Keys typed
// before, read while the program still holds the thread, wait for it and then go through it in
// their order: a dead key typed then still composes.
TEST_F(InputTest, KeysTypedBeforeTheInputMethodOpensWaitForIt) {
    peer.map_spare_keys({XK_eacute, XK_dead_acute});
    // create_active() is not used here, since it consumes the events of showing the surface, and
    // waiting for those could already open the input method.
    platform::SurfaceId const id = create();
    backend->show(id, true);
    backend->activate(id);
    // The window must be mapped and have the focus on the server before xdotool types, or the keys
    // would go elsewhere.
    sync();
    xdotool("key dead_acute e a");
    backend->sleep(platform::Milliseconds(100));  // reads the keys without waiting for input
    // Five events for three keys: the dead acute and the press of e are taken by the composition
    // and come back as one text, the release of e remains, and a gives its usual three.
    std::vector<Event> const events = collect(kKeyEvents, 5);
    EXPECT_THAT(only(events, kKeyEvents),
                ElementsAre("text é", "up 0x45", "down 0x41", "text a", "up 0x41"));
    for (Event const& event : events) {
        EXPECT_EQ(event.surface, id);
    }
}

// X reports the wheel as buttons 4 and 5. The last case turns it both ways before a real click, so
// wheel events that were let through would stand ahead of the click and fail the comparison.
TEST_F(InputTest, ButtonsGiveClientCoordinatesAndTheWheelIsIgnored) {
    platform::SurfaceId const id = create_active();
    // Put before the clicks of every case, so that each one sets the pointer's position itself.
    // The coordinates are relative to the window, as those in the events must be.
    std::string const at = "mousemove --window " + std::to_string(window(id)) + " 30 40 ";
    struct Case {
        char const* clicks;
        std::vector<std::string> events;
    };
    Case const cases[] = {
        {"click 1", {"press left 30,40", "release left 30,40"}},
        {"click 2", {"press middle 30,40", "release middle 30,40"}},
        {"click 3", {"press right 30,40", "release right 30,40"}},
        {"click 4 click 5 click 1", {"press left 30,40", "release left 30,40"}},
    };
    for (Case const& c : cases) {
        xdotool(at + c.clicks);
        // As with the keys, the expected number is awaited first and anything beyond it is added,
        // so surplus presses are noticed.
        std::vector<Event> events = collect(kButtonEvents, c.events.size());
        std::vector<Event> const extra = pending();
        events.insert(events.end(), extra.begin(), extra.end());
        EXPECT_THAT(only(events, kButtonEvents), ElementsAreArray(c.events)) << c.clicks;
    }
}

TEST_F(InputTest, PointerMotionIsReported) {
    platform::SurfaceId const id = create_active();
    // The position is given within the window, so the event must hold 11,12 wherever the window
    // lies on the screen.
    xdotool("mousemove --window " + std::to_string(window(id)) + " 11 12");
    std::vector<Event> const moves = collect({Event::Type::mouse_move}, 1);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(describe(moves[0]), "move 11,12");
}

TEST_F(InputTest, ActivationMovesTheFocusBetweenSurfaces) {
    platform::SurfaceId const first = create_active();
    platform::SurfaceId const second = create();
    backend->show(second, true);
    backend->activate(second);
    // The surface that loses the focus must be told before the one that gains it. Both events are
    // awaited together, so their order in the queue is what the checks below see.
    std::vector<Event> const events = collect({Event::Type::focus_in, Event::Type::focus_out}, 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(describe(events[0]), "focus out");
    EXPECT_EQ(events[0].surface, first);
    EXPECT_EQ(describe(events[1]), "focus in");
    EXPECT_EQ(events[1].surface, second);
}

// X refuses the focus to a window that is not viewable, so the backend has to remember the
// activation and carry it out once the window is mapped.
TEST_F(InputTest, ActivatingBeforeShowingFocusesOnceMapped) {
    platform::SurfaceId const id = create();
    backend->activate(id);
    backend->show(id, true);
    std::vector<Event> const events = collect({Event::Type::focus_in}, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].surface, id);
}

// The close button of a window manager sends this message as a request. It must become exactly one
// event, and the program decides what happens to the surface, so nothing else may follow by
// itself.
TEST_F(InputTest, DeleteWindowRequestIsACloseEvent) {
    platform::SurfaceId const id = create_active();
    peer.send_protocol(window(id), "WM_DELETE_WINDOW");
    std::vector<Event> const events = collect({Event::Type::close}, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].surface, id);
    EXPECT_THAT(describe(pending()), ElementsAre());
}

}  // namespace
}  // namespace x11_test
