// The scripted driver of the headless display: idle steps that run when a loop waits, close
// requests that end every loop, hooks inside the next sleep or present, and an abort instead of a
// hang.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/constants.h"
#include "tests/platform/backend/headless/headless_fixture.h"
#include "tests/support/headless_driver.h"

namespace {

using platform::Event;
using platform::Milliseconds;
using test::types;
using Type = Event::Type;

class HeadlessDriverTest : public test::Headless<test::HeadlessDriver> {
protected:
    // A modal loop as the window layer runs one: dispatch what comes, end on a close request
    // for its own surface, destroying it.
    std::vector<Event> run_loop(platform::SurfaceId surface) {
        std::vector<Event> seen;
        for (;;) {
            Event event;
            // A false return is a wait that brought no event, and the loop just asks again.
            if (!backend_.next_event(event, Milliseconds(1000))) {
                continue;
            }
            seen.push_back(event);
            // A close request for another surface is recorded and passed over, so an outer loop is
            // not ended by one meant for an inner dialog.
            if (event.type == Type::close && event.surface == surface) {
                backend_.destroy(surface);
                return seen;
            }
        }
    }
};

TEST_F(HeadlessDriverTest, TheScriptRunsWhenTheLoopIdlesAndThenTheLoopIsClosed) {
    platform::SurfaceId const s = open("dialog");
    backend_.activate(s);
    std::vector<std::string> trace;
    // The focus_in from activate is delivered before any step. Then round 1 clicks, round 2 types,
    // and round 3 finds the script empty and sends the close request, which makes three idle
    // rounds.
    backend_.script({[&] {
                         trace.push_back("click");
                         backend_.click(s, 3, 3);
                     },
                     [&] {
                         trace.push_back("type");
                         backend_.type("7");
                     }});
    std::vector<Event> const seen = run_loop(s);
    EXPECT_EQ(trace, (std::vector<std::string>{"click", "type"}));
    EXPECT_EQ(types(seen), (std::vector<Type>{Type::focus_in, Type::mouse_down, Type::mouse_up,
                                              Type::text, Type::close}));
    EXPECT_EQ(backend_.steps_left(), 0u);
    EXPECT_EQ(backend_.idle_rounds(), 3);
    EXPECT_EQ(backend_.now(), Milliseconds(0)) << "waiting for the script costs no virtual time";
}

TEST_F(HeadlessDriverTest, NestedLoopsAreClosedInnermostFirst) {
    platform::SurfaceId const main = open("main");
    backend_.activate(main);
    std::vector<Type> outer;
    bool inner_ran = false;
    // This step runs inside the outer loop's wait and is already off the script, so the inner
    // loop's wait finds no step left and closes the active surface, about. Only when that is
    // destroyed does main become active again and get its own close request.
    backend_.on_idle([&] {
        platform::SurfaceId const about = open("about", main);
        backend_.activate(about);
        run_loop(about);
        inner_ran = true;
    });
    outer = types(run_loop(main));
    EXPECT_TRUE(inner_ran);
    // The owner lost the focus to the inner dialog and got it back when that one went.
    EXPECT_EQ(outer, (std::vector<Type>{Type::focus_in, Type::focus_in, Type::close}));
    EXPECT_TRUE(backend_.surfaces().empty());
}

TEST_F(HeadlessDriverTest, HooksRunInsideTheNextSleepOrPresentAndTheirInputWaits) {
    platform::SurfaceId const s = open("board");
    int sleeps_seen = 0;
    backend_.on_next_sleep([&] {
        ++sleeps_seen;
        backend_.click(s, 1, 1);
    });
    backend_.on_next_present([&] { backend_.key_down(VK_SPACE); });
    backend_.activate(s);
    backend_.sleep(Milliseconds(600));
    backend_.sleep(Milliseconds(600));
    EXPECT_EQ(sleeps_seen, 1) << "a hook runs once";
    // One focus_in from activate plus the click's mouse_down and mouse_up. The second sleep adds
    // nothing, and the key is queued only once present runs its hook.
    EXPECT_EQ(backend_.pending(), 3u) << "queued, not delivered";
    backend_.present(s, {0, 0, 1, 1});
    EXPECT_EQ(types(drain()), (std::vector<Type>{Type::focus_in, Type::mouse_down, Type::mouse_up,
                                                 Type::key_down}));
}

using HeadlessDriverDeathTest = HeadlessDriverTest;

// EXPECT_DEATH runs its statement in a child process, so the counters driven up and the events
// taken there stay unchanged in the parent, and the next check does not build on the last one.
TEST_F(HeadlessDriverDeathTest, ALoopThatNeverEndsIsAbortedWithAMessage) {
    platform::SurfaceId const s = open("stubborn");
    backend_.activate(s);
    auto ignore_closes = [&] {
        Event event;
        for (;;) {
            backend_.next_event(event, Milliseconds(1000));
        }
    };
    // The loop takes 50 close requests and never destroys the surface; the wait after the 50th
    // aborts.
    EXPECT_DEATH(ignore_closes(), "still waiting after 50 close requests");
    auto spin = [&] {
        Event event;
        for (;;) {
            backend_.next_event(event, Milliseconds(0));
        }
    };
    // A zero wait neither runs a step nor sends a close request, so only the poll limit can stop
    // this loop.
    EXPECT_DEATH(spin(), "polling an empty queue");
    // Done in the parent, so that the next child starts with no surface. The lambda asks for an
    // event just once, so the queue must be empty by then too.
    backend_.destroy(s);
    auto wait_alone = [&] {
        Event event;
        backend_.next_event(event, Milliseconds(1000));
    };
    EXPECT_DEATH(wait_alone(), "no surface left");
}

}  // namespace
