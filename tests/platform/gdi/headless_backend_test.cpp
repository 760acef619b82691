// The headless display: virtual clock, logs, focus reports, pixels and PNG screenshots, and the
// idle script that drives (and always ends) a modal loop.
#include <cairo.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/headless/png_reader.h"
#include "platform/gdi/gdi.h"

namespace {

using platform::Event;
using platform::HeadlessBackend;
using platform::Milliseconds;
using platform::SurfaceCreateParams;
using platform::SurfaceId;
using Type = platform::Event::Type;

// Holds the backend under test and the cairo images its surfaces draw into. Tests open surfaces
// through open(), feed input to the backend and then read the events back with drain() or
// run_loop().
class Headless : public ::testing::Test {
protected:
    // The fixture owns the images and releases each one once here, including those of surfaces
    // that a test has already destroyed.
    ~Headless() override {
        for (cairo_surface_t* store : stores_) {
            cairo_surface_destroy(store);
        }
    }

    // Opens a shown surface of 20 by 10 pixels. It does not activate it, so tests that need the
    // focus call activate() themselves.
    SurfaceId open(char const* title, SurfaceId owner = platform::kNoSurface) {
        cairo_surface_t* store = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 10);
        stores_.push_back(store);
        SurfaceCreateParams params;
        params.width = 20;
        params.height = 10;
        params.title = title;
        params.backing = store;
        params.owner = owner;
        // Having an owner is what makes a surface a modal dialog in these tests.
        params.modal = owner != platform::kNoSurface;
        SurfaceId const id = backend_.create(params);
        backend_.show(id, true);
        return id;
    }

    // Everything queued, without idling.
    std::vector<Event> drain() {
        std::vector<Event> events;
        Event event;
        // With a wait of zero an empty queue returns false at once and no script step runs. The
        // loop must stop at that first false, since the backend aborts a caller that keeps polling
        // an empty queue.
        while (backend_.next_event(event, Milliseconds(0))) {
            events.push_back(event);
        }
        return events;
    }

    // A modal loop as the window layer runs one: dispatch what comes, end on a close request
    // for its own surface, destroying it.
    std::vector<Event> run_loop(SurfaceId surface) {
        std::vector<Event> seen;
        for (;;) {
            Event event;
            // False means that no event came this time, not that the loop is over, so it asks
            // again. The long wait costs no real second, because the clock is virtual and waiting
            // lets the backend idle.
            if (!backend_.next_event(event, Milliseconds(1000))) {
                continue;
            }
            seen.push_back(event);
            // A close for another surface is recorded but does not end this loop. The event is
            // stored before the check, so the returned list ends with the close.
            if (event.type == Type::close && event.surface == surface) {
                backend_.destroy(surface);
                return seen;
            }
        }
    }

    HeadlessBackend backend_;
    // One image for each open() in order, so back() belongs to the surface opened last.
    std::vector<cairo_surface_t*> stores_;
};

// Reduces events to their types so that a whole sequence can be compared in one expectation.
std::vector<Type> types(std::vector<Event> const& events) {
    std::vector<Type> result;
    for (Event const& event : events) {
        result.push_back(event.type);
    }
    return result;
}

TEST_F(Headless, SleepAdvancesTheVirtualClockAtOnceAndIsLogged) {
    EXPECT_EQ(backend_.now(), Milliseconds(0));
    for (int i = 0; i < 64; ++i) {
        backend_.sleep(Milliseconds(600));
    }
    // 64 sleeps of 600 ms add up to 38400 ms.
    EXPECT_EQ(backend_.now(), Milliseconds(38400));
    EXPECT_EQ(backend_.sleeps(), std::vector<Milliseconds>(64, Milliseconds(600)));
    Event event;
    EXPECT_FALSE(backend_.next_event(event, Milliseconds(0)));
    EXPECT_EQ(backend_.now(), Milliseconds(38400)) << "waiting costs no virtual time";
}

TEST_F(Headless, PresentsAreLoggedPerSurfaceAndRectangle) {
    SurfaceId const a = open("a");
    SurfaceId const b = open("b");
    backend_.present(a, {0, 0, 5, 5});
    backend_.present(b, {1, 2, 3, 4});
    backend_.present(a, {2, 2, 4, 4});
    ASSERT_EQ(backend_.presents().size(), 3u);
    // The log is one list in call order across surfaces, so index 1 is the single present of b.
    EXPECT_EQ(backend_.presents()[1].surface, b);
    EXPECT_EQ(backend_.presents()[1].rect, (RECT{1, 2, 3, 4}));
    EXPECT_EQ(backend_.present_count(a), 2u);
    EXPECT_EQ(backend_.present_count(b), 1u);
    // Switching the log off stops new entries but not the counter: after the next present there
    // are still 3 entries and the count is 4.
    backend_.keep_present_log(false);
    backend_.present(b, {0, 0, 1, 1});
    EXPECT_EQ(backend_.presents().size(), 3u);
    EXPECT_EQ(backend_.present_count(), 4u);
    backend_.clear_logs();
    EXPECT_EQ(backend_.present_count(), 0u);
    // No surface has the id 99, and presenting to an unknown one throws.
    EXPECT_THROW(backend_.present(99, {}), std::logic_error);
}

TEST_F(Headless, PixelsAreReadFromTheBackingStore) {
    SurfaceId const s = open("pixels");
    // Draws straight into the image and never calls present, which shows that pixel() reads the
    // backing store itself.
    HDC dc = platform::gdi::create_dc(stores_.back(), {}, {0, 0, 20, 10});
    HBRUSH brush = CreateSolidBrush(RGB(0, 55, 0));
    RECT const rect{3, 4, 5, 6};
    FillRect(dc, &rect, brush);
    platform::gdi::destroy_dc(dc);
    DeleteObject(brush);
    // Right and bottom are exclusive, so the rectangle covers columns 3 and 4 and rows 4 and 5.
    // The first two points are its opposite corners and (5, 5) is just outside.
    EXPECT_EQ(backend_.pixel(s, 3, 4), RGB(0, 55, 0));
    EXPECT_EQ(backend_.pixel(s, 4, 5), RGB(0, 55, 0));
    EXPECT_EQ(backend_.pixel(s, 5, 5), RGB(0, 0, 0));
    // Columns run from 0 to 19, so 20 is the first one out of range.
    EXPECT_THROW(backend_.pixel(s, 20, 0), std::out_of_range);
    EXPECT_THROW(backend_.pixel(s, 0, -1), std::out_of_range);
}

TEST_F(Headless, ScreenshotsAreWrittenAndReadBack) {
    SurfaceId const s = open("shot");
    HDC dc = platform::gdi::create_dc(stores_.back(), {}, {0, 0, 20, 10});
    RECT const all{0, 0, 20, 10};
    // The last two columns and rows get another colour, so reading (19, 9) shows that the picture
    // is neither cut short nor flipped.
    RECT const corner{18, 8, 20, 10};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    FillRect(dc, &corner, GetSysColorBrush(COLOR_HIGHLIGHT));
    platform::gdi::destroy_dc(dc);
    // The process id keeps test processes running at the same time from sharing one file.
    std::string const path = (std::filesystem::temp_directory_path() /
                              ("headless_shot_" + std::to_string(::getpid()) + ".png"))
                                 .string();
    backend_.write_png(s, path);
    platform::PngImage const image = platform::read_png(path);
    EXPECT_EQ(image.width, 20);
    EXPECT_EQ(image.height, 10);
    EXPECT_EQ(platform::read_png_pixel(path, 0, 0), RGB(192, 192, 192));
    EXPECT_EQ(platform::read_png_pixel(path, 19, 9), RGB(0, 0, 128));
    EXPECT_THROW(image.pixel(20, 0), std::out_of_range);
    std::filesystem::remove(path);
    std::vector<unsigned char> const bytes = backend_.png(s);
    ASSERT_GT(bytes.size(), 8u);
    // A PNG file begins with one byte that is not text, followed by the letters PNG, hence the
    // offset of 1.
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    EXPECT_THROW(backend_.write_png(s, "/nonexistent-dir/x.png"), std::runtime_error);
    try {
        platform::read_png("/nonexistent-dir/x.png");
        // Reached only if the read did not throw, which would otherwise pass unnoticed.
        ADD_FAILURE() << "a missing file was read";
    } catch (std::runtime_error const& error) {
        // The message has to name the path, so that a failed read can be traced to its file.
        EXPECT_NE(std::string(error.what()).find("/nonexistent-dir/x.png"), std::string::npos);
    }
}

TEST_F(Headless, InputIsQueuedInOrderAsAPersonGivesIt) {
    SurfaceId const s = open("input");
    backend_.activate(s);
    backend_.click(s, 4, 5, platform::MouseButton::right);
    backend_.key(VK_F4, platform::kAlt);
    // The literal is split because a hex escape takes in every hex digit that follows, so a 1
    // directly after A9 would become part of the escape.
    backend_.type(
        "\xC3\xA9"
        "1");
    backend_.close(s);
    std::vector<Event> const events = drain();
    // A click and a key each queue a press and a release, while typing queues one text event per
    // character, so the two-byte e acute arrives whole. That makes 1 + 2 + 2 + 2 + 1 = 8 events.
    EXPECT_EQ(types(events),
              (std::vector<Type>{Type::focus_in, Type::mouse_down, Type::mouse_up, Type::key_down,
                                 Type::key_up, Type::text, Type::text, Type::close}));
    EXPECT_EQ(events[1].button, platform::MouseButton::right);
    EXPECT_EQ(events[2].x, 4);
    EXPECT_EQ(events[2].y, 5);
    EXPECT_EQ(events[3].key, VK_F4);
    EXPECT_EQ(events[3].modifiers, unsigned(platform::kAlt));
    EXPECT_EQ(events[5].text, "\xC3\xA9");
    EXPECT_EQ(events[6].text, "1");
    for (Event const& event : events) {
        EXPECT_EQ(event.surface, s);
    }
}

TEST_F(Headless, FocusChangesAreReportedAndFollowTheOwner) {
    SurfaceId const main = open("main");
    backend_.activate(main);
    SurfaceId const about = open("about", main);
    backend_.activate(about);
    // Activating the surface that already has the focus must queue nothing, or the list checked
    // below would be longer.
    backend_.activate(about);
    EXPECT_EQ(backend_.active(), about);
    // Destroying the active dialog drops its queued events and hands the focus back to its owner,
    // which queues a second focus_in for main.
    backend_.destroy(about);
    EXPECT_EQ(backend_.active(), main);
    std::vector<Event> const events = drain();
    // The dialog's own focus_in went with it.
    EXPECT_EQ(types(events), (std::vector<Type>{Type::focus_in, Type::focus_out, Type::focus_in}));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].surface, main);
    EXPECT_EQ(events[2].surface, main);
    backend_.focus_out(main);
    EXPECT_EQ(backend_.active(), platform::kNoSurface);
    // A key goes to the active surface, so with none active there is nowhere to send it and the
    // call throws.
    EXPECT_THROW(backend_.key(VK_RETURN), std::logic_error);
}

TEST_F(Headless, DestroyingASurfaceDropsItsQueuedEvents) {
    SurfaceId const a = open("a");
    SurfaceId const b = open("b");
    backend_.click(a, 1, 1);
    backend_.click(b, 2, 2);
    backend_.destroy(a);
    // Four events were queued, two for each click. The two of a went with it, which leaves the
    // press and release of b.
    std::vector<Event> const events = drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].surface, b);
    // Looking up a destroyed surface gives null, while sending input to it throws.
    EXPECT_EQ(backend_.surface(a), nullptr);
    EXPECT_THROW(backend_.click(a, 1, 1), std::logic_error);
}

TEST_F(Headless, MinimisingIsReportedOnceAndTracked) {
    SurfaceId const s = open("icon");
    backend_.minimise(s);
    // The state does not change the second time, so no second event is queued.
    backend_.minimise(s);
    EXPECT_TRUE(backend_.surface(s)->iconic);
    backend_.restore(s);
    EXPECT_FALSE(backend_.surface(s)->iconic);
    EXPECT_EQ(types(drain()), (std::vector<Type>{Type::minimised, Type::restored}));
}

TEST_F(Headless, SurfacesKeepTitleIconsAndVisibility) {
    SurfaceId const s = open("Sautelon");
    backend_.set_title(s, "A propos de Sautelon");
    EXPECT_EQ(backend_.find("A propos de Sautelon"), s);
    // The search goes by the current title, so the old one no longer matches.
    EXPECT_EQ(backend_.find("Sautelon"), platform::kNoSurface);
    // The big icon is 2 pixels wide and 1 high with two pixel values, and the small one is left
    // empty.
    backend_.set_icons(s, {2, 1, {1, 2}}, {});
    EXPECT_EQ(backend_.surface(s)->big_icon.argb, (std::vector<std::uint32_t>{1, 2}));
    backend_.show(s, false);
    EXPECT_FALSE(backend_.surface(s)->visible);
    // A hidden surface still exists and stays in the list.
    EXPECT_EQ(backend_.surfaces(), std::vector<SurfaceId>{s});
}

TEST_F(Headless, TheScriptRunsWhenTheLoopIdlesAndThenTheLoopIsClosed) {
    SurfaceId const s = open("dialog");
    backend_.activate(s);
    std::vector<std::string> trace;
    // Each step runs only once the queue is empty, so the events of one step are delivered before
    // the next begins. When the steps run out, the next idle sends the close request that ends
    // run_loop.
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
    // The three rounds are the click step, the type step and the one that asks the dialog to
    // close.
    EXPECT_EQ(backend_.idle_rounds(), 3);
}

TEST_F(Headless, NestedLoopsAreClosedInnermostFirst) {
    SurfaceId const main = open("main");
    backend_.activate(main);
    std::vector<Type> outer;
    bool inner_ran = false;
    // The hook runs inside the outer loop's wait, so its run_loop is nested in that call. The
    // inner loop takes main's focus_out and its own events, and with no script left it is closed
    // first. Destroying the dialog then queues the focus_in that the outer loop sees second.
    backend_.on_idle([&] {
        SurfaceId const about = open("about", main);
        backend_.activate(about);
        run_loop(about);
        // Set after the inner loop has returned, so it shows that the loop ended and not merely
        // that it started.
        inner_ran = true;
    });
    outer = types(run_loop(main));
    EXPECT_TRUE(inner_ran);
    // The owner lost the focus to the inner dialog and got it back when that one went.
    EXPECT_EQ(outer, (std::vector<Type>{Type::focus_in, Type::focus_in, Type::close}));
    // Each loop destroys its own surface on close, so none remain.
    EXPECT_TRUE(backend_.surfaces().empty());
}

TEST_F(Headless, HooksRunInsideTheNextSleepOrPresentAndTheirInputWaits) {
    SurfaceId const s = open("board");
    int sleeps_seen = 0;
    backend_.on_next_sleep([&] {
        ++sleeps_seen;
        backend_.click(s, 1, 1);
    });
    // key_down goes to the active surface, so the activation on the next line has to come before
    // the present that fires this hook.
    backend_.on_next_present([&] { backend_.key_down(VK_SPACE); });
    backend_.activate(s);
    backend_.sleep(Milliseconds(600));
    backend_.sleep(Milliseconds(600));
    EXPECT_EQ(sleeps_seen, 1) << "a hook runs once";
    // The three are the focus_in and the two halves of the click. The key is not among them,
    // because no present has happened yet.
    EXPECT_EQ(backend_.pending(), 3u) << "queued, not delivered";
    backend_.present(s, {0, 0, 1, 1});
    EXPECT_EQ(types(drain()), (std::vector<Type>{Type::focus_in, Type::mouse_down, Type::mouse_up,
                                                 Type::key_down}));
}

using HeadlessDeathTest = Headless;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the fixture
// gets a second name.
TEST_F(HeadlessDeathTest, ALoopThatNeverEndsIsAbortedWithAMessage) {
    SurfaceId const s = open("stubborn");
    backend_.activate(s);
    auto ignore_closes = [&] {
        Event event;
        for (;;) {
            backend_.next_event(event, Milliseconds(1000));
        }
    };
    // The statement runs in a child process, so what it does to the backend is lost with that
    // process. The next check starts from the parent's unchanged state, with the surface still
    // open.
    EXPECT_DEATH(ignore_closes(), "still waiting after 50 close requests");
    // A wait of zero never idles and so never leads to a close request. This loop has to be
    // stopped by a different limit from the one above.
    auto spin = [&] {
        Event event;
        for (;;) {
            backend_.next_event(event, Milliseconds(0));
        }
    };
    EXPECT_DEATH(spin(), "polling an empty queue");
    // Done in the parent, so that the last child starts without any surface.
    backend_.destroy(s);
    auto wait_alone = [&] {
        Event event;
        // One call is enough: with no surface left, a close request has nobody to go to and the
        // wait could never end.
        backend_.next_event(event, Milliseconds(1000));
    };
    EXPECT_DEATH(wait_alone(), "no surface left");
}

}  // namespace
