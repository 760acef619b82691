// The headless display: virtual clock, logs, focus reports, pixels and PNG screenshots, queued
// input, and the poll sources it serves.
#include <cairo.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_display.h"
#include "platform/backend/headless/png_reader.h"
#include "platform/gdi/gdi.h"
#include "tests/platform/backend/headless/headless_fixture.h"

namespace {

using platform::Event;
using platform::Milliseconds;
using platform::SurfaceCreateParams;
using platform::SurfaceId;
using test::types;
using Type = platform::Event::Type;
using HeadlessDisplayTest = test::Headless<platform::HeadlessDisplay>;

TEST_F(HeadlessDisplayTest, SleepAdvancesTheVirtualClockAtOnceAndIsLogged) {
    EXPECT_EQ(backend_.now(), Milliseconds(0));
    // 64 sleeps of 600 ms add up to 38400 on the virtual clock, and each one is an entry of its
    // own in the log.
    for (int i = 0; i < 64; ++i) {
        backend_.sleep(Milliseconds(600));
    }
    EXPECT_EQ(backend_.now(), Milliseconds(38400));
    EXPECT_EQ(backend_.sleeps(), std::vector<Milliseconds>(64, Milliseconds(600)));
}

// With an empty queue, next_event() returns false and moves the clock on by the whole wait: 0
// leaves it at 0, 250 takes it to 250. With an event queued it returns true and the clock stays.
TEST_F(HeadlessDisplayTest, WaitingWithNothingQueuedLetsTheWaitPassOnTheVirtualClock) {
    Event event;
    EXPECT_FALSE(backend_.next_event(event, Milliseconds(0)));
    EXPECT_EQ(backend_.now(), Milliseconds(0));
    EXPECT_FALSE(backend_.next_event(event, Milliseconds(250)));
    EXPECT_EQ(backend_.now(), Milliseconds(250)) << "nothing can arrive while it waits";
    SurfaceId const s = open("a");
    // Queues the one event that the next wait finds.
    backend_.close(s);
    EXPECT_TRUE(backend_.next_event(event, Milliseconds(250)));
    EXPECT_EQ(backend_.now(), Milliseconds(250)) << "a queued event comes at once";
    EXPECT_TRUE(backend_.sleeps().empty()) << "waiting is not sleeping";
}

// An endless wait has no length to add to the clock, so next_event() returns false with the time
// unchanged instead of blocking the test.
TEST_F(HeadlessDisplayTest, WaitingWithoutALimitLeavesTheClock) {
    Event event;
    EXPECT_FALSE(backend_.next_event(event, platform::kWaitForever));
    EXPECT_EQ(backend_.now(), Milliseconds(0));
}

// A close request queued when sleep() or present() ends is offered to the layer's handler: taken,
// it leaves the queue; refused, or with no handler, it stays in its place among the input.
TEST_F(HeadlessDisplayTest, CloseRequestsAreOfferedAtTheEndOfASleepOrAPresent) {
    struct Offer {
        char const* name;
        // When false, the handler is set to null and `take` plays no part.
        bool handler;
        bool take;
        bool by_sleep;
    };
    for (Offer const o :
         {Offer{"taken_by_sleep", true, true, true}, Offer{"taken_by_present", true, true, false},
          Offer{"refused", true, false, true}, Offer{"no_handler", false, false, true}}) {
        std::vector<SurfaceId> offered;
        if (o.handler) {
            // The lambda refers to locals of this round. Each round sets the handler anew before
            // it sleeps or presents, and the last round sets null, so none is left pointing at a
            // finished round.
            backend_.set_hold_close_handler([&](SurfaceId surface) {
                offered.push_back(surface);
                return o.take;
            });
        } else {
            backend_.set_hold_close_handler(nullptr);
        }
        SurfaceId const s = open(o.name);
        backend_.activate(s);
        // Takes out the focus_in that activate() queued, so that the expected list starts with the
        // key.
        drain();
        // The close request goes between a key and a text, so the check on the types also shows
        // that a refused request keeps its place and that taking one leaves its neighbours alone.
        backend_.key('A');
        backend_.close(s);
        backend_.type("b");
        if (o.by_sleep) {
            backend_.sleep(Milliseconds(600));
        } else {
            backend_.present(s, {0, 0, 1, 1});
        }
        EXPECT_EQ(offered, o.handler ? std::vector<SurfaceId>{s} : std::vector<SurfaceId>{})
            << o.name;
        std::vector<Type> expected{Type::key_down, Type::key_up, Type::close, Type::text};
        if (o.take) {
            // Index 2 is the close, after key_down and key_up.
            expected.erase(expected.begin() + 2);
        }
        EXPECT_EQ(types(drain()), expected) << o.name;
        backend_.destroy(s);
    }
}

// A source watching the read end of a pipe; it records what each dispatch saw.
class PipeSource : public platform::PollSource {
public:
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return from the function
    // and cannot be used in a constructor.
    PipeSource() { EXPECT_EQ(pipe(fds_), 0); }
    ~PipeSource() override {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    void write_byte() { EXPECT_EQ(write(fds_[1], "x", 1), 1); }
    void prepare(std::vector<pollfd>& fds, int&) override { fds.push_back({fds_[0], POLLIN, 0}); }
    // Gets back just the one entry that prepare() added. The byte is not read here, so once
    // written it keeps the pipe readable for every later dispatch.
    void dispatch(std::span<pollfd const> fds) override {
        ASSERT_EQ(fds.size(), 1u);
        readable.push_back((fds[0].revents & POLLIN) != 0);
    }

    std::vector<bool> readable;

private:
    int fds_[2] = {-1, -1};
};

// Three dispatches are recorded: a wait of 0 before the byte is written (false), a wait after it
// (true), and a sleep (true, as the byte is still in the pipe).
TEST_F(HeadlessDisplayTest, PollSourcesAreServedWhileTheLayerWaitsOrSleeps) {
    PipeSource source;
    backend_.add_poll_source(&source);
    Event event;
    backend_.next_event(event, Milliseconds(0));
    source.write_byte();
    backend_.next_event(event, Milliseconds(1000));
    backend_.sleep(Milliseconds(600));
    EXPECT_EQ(source.readable, (std::vector<bool>{false, true, true}));
    // The backend belongs to the fixture and outlives this local source, so the source has to be
    // taken off before the test ends.
    backend_.remove_poll_source(&source);
    backend_.sleep(Milliseconds(600));
    EXPECT_EQ(source.readable.size(), 3u) << "a removed source is no longer served";
}

TEST_F(HeadlessDisplayTest, PresentsAreLoggedPerSurfaceAndRectangle) {
    SurfaceId const a = open("a");
    SurfaceId const b = open("b");
    backend_.present(a, {0, 0, 5, 5});
    backend_.present(b, {1, 2, 3, 4});
    backend_.present(a, {2, 2, 4, 4});
    ASSERT_EQ(backend_.presents().size(), 3u);
    EXPECT_EQ(backend_.presents()[1].surface, b);
    EXPECT_EQ(backend_.presents()[1].rect, (RECT{1, 2, 3, 4}));
    EXPECT_EQ(backend_.present_count(a), 2u);
    EXPECT_EQ(backend_.present_count(b), 1u);
    // Stops the list but not the counting: after the next present the log still has 3 entries
    // while the count is 4.
    backend_.keep_present_log(false);
    backend_.present(b, {0, 0, 1, 1});
    EXPECT_EQ(backend_.presents().size(), 3u);
    EXPECT_EQ(backend_.present_count(), 4u);
    // Resets the count as well as the list.
    backend_.clear_logs();
    EXPECT_EQ(backend_.present_count(), 0u);
    // No surface has the id 99, and presenting on an unknown one throws even with an empty
    // rectangle.
    EXPECT_THROW(backend_.present(99, {}), std::logic_error);
}

TEST_F(HeadlessDisplayTest, PixelsAreReadFromTheBackingStore) {
    SurfaceId const s = open("pixels");
    // open() puts each new store at the end of stores_, so back() is the one behind the surface
    // just opened.
    HDC dc = platform::gdi::create_dc(stores_.back(), {}, {0, 0, 20, 10});
    HBRUSH brush = CreateSolidBrush(RGB(0, 55, 0));
    // Right and bottom are exclusive: the fill covers x 3 to 4 and y 4 to 5, so 4, 5 is painted
    // and 5, 5 keeps the black of a new store. No present() is needed, since pixel() reads the
    // store itself.
    RECT const rect{3, 4, 5, 6};
    FillRect(dc, &rect, brush);
    platform::gdi::destroy_dc(dc);
    DeleteObject(brush);
    EXPECT_EQ(backend_.pixel(s, 3, 4), RGB(0, 55, 0));
    EXPECT_EQ(backend_.pixel(s, 4, 5), RGB(0, 55, 0));
    EXPECT_EQ(backend_.pixel(s, 5, 5), RGB(0, 0, 0));
    // A store of 20 x 10 has x from 0 to 19 and y from 0 to 9; a coordinate beyond either end
    // throws instead of reading other memory.
    EXPECT_THROW(backend_.pixel(s, 20, 0), std::out_of_range);
    EXPECT_THROW(backend_.pixel(s, 0, -1), std::out_of_range);
}

TEST_F(HeadlessDisplayTest, ScreenshotsAreWrittenAndReadBack) {
    SurfaceId const s = open("shot");
    HDC dc = platform::gdi::create_dc(stores_.back(), {}, {0, 0, 20, 10});
    RECT const all{0, 0, 20, 10};
    // Two by two pixels in the last corner, so that reading 19, 9 back would show a picture that
    // was flipped, shifted or cut short.
    RECT const corner{18, 8, 20, 10};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    FillRect(dc, &corner, GetSysColorBrush(COLOR_HIGHLIGHT));
    platform::gdi::destroy_dc(dc);
    // The process id keeps test processes that run at the same time from writing the same file.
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
    // Fatal, because the next check steps through the first bytes. A PNG starts with an 8-byte
    // signature whose bytes 1 to 3 are the letters PNG.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    EXPECT_THROW(backend_.write_png(s, "/nonexistent-dir/x.png"), std::runtime_error);
    // Caught by hand rather than with EXPECT_THROW, since the message has to be looked at too: it
    // must name the file.
    try {
        platform::read_png("/nonexistent-dir/x.png");
        ADD_FAILURE() << "a missing file was read";
    } catch (std::runtime_error const& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent-dir/x.png"), std::string::npos);
    }
}

// Eight events are expected: one for the focus, two each for the click and the key, one for each
// of the two characters typed, and one for the close. Typed characters come as text events alone,
// without key events.
TEST_F(HeadlessDisplayTest, InputIsQueuedInOrderAsAPersonGivesIt) {
    SurfaceId const s = open("input");
    backend_.activate(s);
    backend_.click(s, 4, 5, platform::MouseButton::right);
    backend_.key(VK_F4, platform::kAlt);
    // The literal is in two pieces because a hex escape takes in every hex digit after it, so a 1
    // written straight after \xA9 would become part of the escape. The first two bytes are one
    // UTF-8 character and arrive as one event.
    backend_.type(
        "\xC3\xA9"
        "1");
    backend_.close(s);
    std::vector<Event> const events = drain();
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

// Activating main queues its focus_in; activating the dialog queues main's focus_out and the
// dialog's focus_in. Destroying the dialog drops its own event and gives the focus back to its
// owner, which queues a second focus_in for main.
TEST_F(HeadlessDisplayTest, FocusChangesAreReportedAndFollowTheOwner) {
    SurfaceId const main = open("main");
    backend_.activate(main);
    SurfaceId const about = open("about", main);
    backend_.activate(about);
    // Activating the surface that already has the focus queues nothing.
    backend_.activate(about);
    EXPECT_EQ(backend_.active(), about);
    backend_.destroy(about);
    EXPECT_EQ(backend_.active(), main);
    std::vector<Event> const events = drain();
    // The dialog's own focus_in went with it.
    EXPECT_EQ(types(events), (std::vector<Type>{Type::focus_in, Type::focus_out, Type::focus_in}));
    // Fatal, unlike the check on the types, so that the indexing below cannot run past a shorter
    // list.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].surface, main);
    EXPECT_EQ(events[2].surface, main);
    // With no owner to pass to, the focus goes to no surface, and a key then has nowhere to go and
    // throws.
    backend_.focus_out(main);
    EXPECT_EQ(backend_.active(), platform::kNoSurface);
    EXPECT_THROW(backend_.key(VK_RETURN), std::logic_error);
}

// Each click queues a press and a release, four events in all; destroying `a` removes its two and
// leaves those of `b`. Afterwards the id is unknown: looking it up gives null, and input to it
// throws.
TEST_F(HeadlessDisplayTest, DestroyingASurfaceDropsItsQueuedEvents) {
    SurfaceId const a = open("a");
    SurfaceId const b = open("b");
    backend_.click(a, 1, 1);
    backend_.click(b, 2, 2);
    backend_.destroy(a);
    std::vector<Event> const events = drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].surface, b);
    EXPECT_EQ(backend_.surface(a), nullptr);
    EXPECT_THROW(backend_.click(a, 1, 1), std::logic_error);
}

TEST_F(HeadlessDisplayTest, MinimisingIsReportedOnceAndTracked) {
    SurfaceId const s = open("icon");
    backend_.minimise(s);
    // The surface is already iconic, so the second call adds no event.
    backend_.minimise(s);
    EXPECT_TRUE(backend_.surface(s)->iconic);
    backend_.restore(s);
    EXPECT_FALSE(backend_.surface(s)->iconic);
    EXPECT_EQ(types(drain()), (std::vector<Type>{Type::minimised, Type::restored}));
}

TEST_F(HeadlessDisplayTest, SurfacesKeepTitleIconsAndVisibility) {
    SurfaceId const s = open("Sautelon");
    backend_.set_title(s, "A propos de Sautelon");
    EXPECT_EQ(backend_.find("A propos de Sautelon"), s);
    // Lookup goes by the current title, so the one given at creation no longer finds the surface.
    EXPECT_EQ(backend_.find("Sautelon"), platform::kNoSurface);
    // The first icon is kept as big_icon with its pixels in order; the second is passed empty.
    backend_.set_icons(s, {2, 1, {1, 2}}, {});
    EXPECT_EQ(backend_.surface(s)->big_icon.argb, (std::vector<std::uint32_t>{1, 2}));
    backend_.show(s, false);
    EXPECT_FALSE(backend_.surface(s)->visible);
    // A hidden surface is still listed; only its visible flag changes.
    EXPECT_EQ(backend_.surfaces(), std::vector<SurfaceId>{s});
}

}  // namespace
