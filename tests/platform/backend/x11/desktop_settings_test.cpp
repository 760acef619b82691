// What the desktop says: the scale from GDK_SCALE or Xft.dpi, the caret's blink from the XSETTINGS
// manager (parsed from its property, and read from a manager on the test's server, followed as it
// changes).
#include "platform/backend/x11/desktop_settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/x11/x11_backend.h"
#include "tests/platform/backend/x11/server_peer.h"
#include "tests/platform/backend/x11/xvfb_server.h"

namespace x11_test {
namespace {

using std::chrono::milliseconds;

// An _XSETTINGS_SETTINGS property, written as a settings manager writes it.
class Settings {
public:
    // The header takes 12 bytes: the byte-order mark (1 for big-endian) with three bytes of
    // padding, the serial, and the count at offset 8, which counted() rewrites.
    explicit Settings(bool big_endian = false)
        : big_endian_(big_endian), bytes_{std::uint8_t(big_endian ? 1 : 0), 0, 0, 0} {
        card(4, 7);  // serial
        card(4, 0);  // number of settings, counted below
    }
    Settings& integer(std::string const& name, std::int32_t value) {
        head(0, name);
        // A negative value goes out as its two's complement, so -1 becomes four bytes of 0xFF and
        // the parser has to bring the sign back.
        card(4, std::uint32_t(value));
        return counted();
    }
    Settings& string(std::string const& name, std::string const& value) {
        head(1, name);
        // The length written is that of the text alone; the padding which text() adds is not
        // counted, and a reader has to round up by itself.
        card(4, std::uint32_t(value.size()));
        text(value);
        return counted();
    }
    Settings& colour(std::string const& name) {
        head(2, name);
        // Eight bytes of value, where an integer has four: a parser that takes every setting for
        // the same size loses its place after this one.
        card(4, 0x11112222);
        card(4, 0x33334444);
        return counted();
    }
    std::vector<unsigned char> const& bytes() const { return bytes_; }
    // The first size bytes, as from a property that ends too early; size must not exceed that of
    // bytes_.
    std::vector<unsigned char> cut(std::size_t size) const {
        return {bytes_.begin(), bytes_.begin() + std::ptrdiff_t(size)};
    }

private:
    // Appends the low size bytes of value in the chosen order. For size 2 and 0x0102 the shifts
    // are 8 then 0 in big-endian, giving 01 02, and 0 then 8 in little-endian, giving 02 01.
    void card(int size, std::uint32_t value) {
        for (int i = 0; i < size; ++i) {
            int const shift = 8 * (big_endian_ ? size - 1 - i : i);
            bytes_.push_back(std::uint8_t(value >> shift));
        }
    }
    // Pads with zeros to a multiple of four. Rounding the whole buffer works because each text
    // starts at such a multiple: the 7 letters of "Xft/DPI" are followed by one zero, a text of 8
    // by none.
    void text(std::string const& value) {
        bytes_.insert(bytes_.end(), value.begin(), value.end());
        bytes_.resize((bytes_.size() + 3) & ~std::size_t(3), 0);
    }
    void head(std::uint8_t type, std::string const& name) {
        bytes_.push_back(type);
        bytes_.push_back(0);
        card(2, std::uint32_t(name.size()));
        text(name);
        card(4, 3);  // last-change serial
    }
    // Each setting ends here, so the count in the header is right after every call and bytes() can
    // be taken at any point of a chain.
    Settings& counted() {
        ++count_;
        for (int i = 0; i < 4; ++i) {
            int const shift = 8 * (big_endian_ ? 3 - i : i);
            bytes_[8 + std::size_t(i)] = std::uint8_t(count_ >> shift);
        }
        return *this;
    }

    bool big_endian_;
    std::uint32_t count_ = 0;
    std::vector<unsigned char> bytes_;
};

TEST(DesktopSettings, IntegersAreFoundPastOtherSettingsInEitherByteOrder) {
    for (bool const big_endian : {false, true}) {
        Settings settings(big_endian);
        // The string and the colour come first, so that the integers are found only by a parser
        // that steps over both kinds correctly.
        settings.string("Net/ThemeName", "Adwaita")
            .colour("Gtk/Colour")
            .integer("Net/CursorBlinkTime", 1000)
            .integer("Xft/DPI", -1);
        auto const& data = settings.bytes();
        EXPECT_EQ(platform::x11::xsettings_integer(data, "Net/CursorBlinkTime"), 1000);
        EXPECT_EQ(platform::x11::xsettings_integer(data, "Xft/DPI"), -1);
        EXPECT_EQ(platform::x11::xsettings_integer(data, "Net/ThemeName"), std::nullopt)
            << "a string is no integer";
        // This name is the beginning of one that is present; only a comparison of the whole name
        // tells them apart.
        EXPECT_EQ(platform::x11::xsettings_integer(data, "Net/CursorBlink"), std::nullopt);
        // Xft/DPI is the last setting and its value the last four bytes, so every shorter length
        // loses part of it and must give no result.
        for (std::size_t size = 0; size < data.size(); ++size) {
            EXPECT_EQ(platform::x11::xsettings_integer(settings.cut(size), "Xft/DPI"), std::nullopt)
                << "cut at " << size;
        }
    }
}

TEST(DesktopSettings, TheCaretBlinksForHalfTheDesktopsCycle) {
    struct Case {
        char const* name;
        Settings settings;
        milliseconds blink;
    };
    // The chained calls return a reference to a temporary; the row copies it before that temporary
    // ends, so the cases own their settings.
    Case const cases[] = {
        {"none set", Settings(), milliseconds(530)},
        {"cycle of 1200", Settings().integer("Net/CursorBlinkTime", 1200), milliseconds(600)},
        {"blinking off",
         Settings().integer("Net/CursorBlink", 0).integer("Net/CursorBlinkTime", 1200),
         milliseconds(0)},
        {"blinking on, no time", Settings().integer("Net/CursorBlink", 1), milliseconds(530)},
        {"nonsense time", Settings().integer("Net/CursorBlinkTime", -5), milliseconds(530)},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(platform::x11::caret_blink_time(c.settings.bytes()), c.blink) << c.name;
    }
    // No bytes at all, not even a header, must give the default as well.
    EXPECT_EQ(platform::x11::caret_blink_time({}), milliseconds(530)) << "no manager";
}

TEST(DesktopSettings, TheScaleComesFromGdkScaleElseFromXftDpi) {
    struct Case {
        char const* gdk_scale;
        char const* resources;
        double scale;
    };
    // Xft.dpi counts against 96 dots per inch: 192 gives 2, 144 gives 1.5 and 120 gives 1.25. A
    // GDK_SCALE of 2 wins over it, while 9 and the empty text are passed over and leave the choice
    // to Xft.dpi; with neither the scale is 1.
    Case const cases[] = {
        {nullptr, "", 1},
        {nullptr, "Xft.dpi:\t192\n", 2},
        {nullptr, "Xft.dpi:\t144\n", 1.5},
        {"2", "Xft.dpi:\t144\n", 2},
        {"9", "Xft.dpi:\t144\n", 1.5},
        {"", "Xft.dpi:\t120\n", 1.25},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(platform::x11::desktop_scale(c.gdk_scale, c.resources), c.scale)
            << (c.gdk_scale ? c.gdk_scale : "unset") << " / " << c.resources;
    }
}

// A settings manager on the test's server, on a connection of its own: a window that owns the
// screen's selection, announces itself on the root window and holds the settings property.
class SettingsManager {
public:
    explicit SettingsManager(Settings const& settings) : peer_(shared_display()) {
        Display* const display = peer_.display();
        Window const root = DefaultRootWindow(display);
        window_ = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
        // The property is in place before the window takes the selection, so a client that finds
        // the owner can read settings from it at once.
        publish(settings);
        // The selection is named after the screen: _XSETTINGS_S0 for screen 0.
        Atom const selection =
            peer_.atom(("_XSETTINGS_S" + std::to_string(DefaultScreen(display))).c_str());
        XSetSelectionOwner(display, selection, window_, CurrentTime);
        // Tells clients that are already running of the new owner: they learn which selection was
        // taken and by which window. It is sent after the selection is taken, so that whoever
        // reacts finds the owner in place.
        XEvent announce{};
        announce.xclient.type = ClientMessage;
        announce.xclient.window = root;
        announce.xclient.message_type = peer_.atom("MANAGER");
        announce.xclient.format = 32;
        announce.xclient.data.l[0] = CurrentTime;
        announce.xclient.data.l[1] = long(selection);
        announce.xclient.data.l[2] = long(window_);
        XSendEvent(display, root, False, StructureNotifyMask, &announce);
        XSync(display, False);
    }
    // The selection goes with the window.
    ~SettingsManager() {
        XDestroyWindow(peer_.display(), window_);
        // The server has destroyed the window by the time this returns, so a test can go on as if
        // the manager had exited.
        XSync(peer_.display(), False);
    }
    SettingsManager(SettingsManager const&) = delete;
    SettingsManager& operator=(SettingsManager const&) = delete;

    void publish(Settings const& settings) {
        Atom const property = peer_.atom("_XSETTINGS_SETTINGS");
        // Replaces the whole property. With format 8 the server leaves the bytes in their order,
        // which the property's own first byte declares.
        XChangeProperty(peer_.display(), window_, property, property, 8, PropModeReplace,
                        settings.bytes().data(), int(settings.bytes().size()));
        XSync(peer_.display(), False);
    }

private:
    // The destructor's body still needs this connection to destroy the window; members are
    // destroyed only after it.
    ServerPeer peer_;
    Window window_ = None;
};

Settings blink_cycle(std::int32_t cycle) {
    Settings settings;
    settings.integer("Net/CursorBlinkTime", cycle);
    return settings;
}

std::unique_ptr<platform::X11Backend> open_backend() {
    return platform::X11Backend::open({"settings-test", "Settings-test"}, shared_display().c_str());
}

// Whether the backend's blink time becomes `expected` while it reads the server, within 2 s, and
// the backend tells the layer of the change (which restarts a caret that stopped blinking).
bool follows(platform::X11Backend& backend, milliseconds expected) {
    // Both conditions are needed: the value alone would not show that the program was told, and
    // the event alone could belong to an earlier change.
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    bool told = false;
    while (!(told && backend.caret_blink_time() == expected) &&
           std::chrono::steady_clock::now() < deadline) {
        platform::Event event;
        // next_event stands before told, so that it runs in every round; the other way round, the
        // first event would end the reading of the server while the value may still be due.
        told = (backend.next_event(event, milliseconds(20)) &&
                event.type == platform::Event::Type::caret_blink_changed) ||
               told;
    }
    // Checked again, because the loop may also have ended at the deadline.
    return told && backend.caret_blink_time() == expected;
}

TEST(DesktopSettings, TheBackendReadsTheBlinkFromTheSettingsManager) {
    // The manager exists before the backend opens, so the value has to be read at the start: half
    // of 800, without waiting for an event.
    SettingsManager const manager(blink_cycle(800));
    auto backend = open_backend();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->caret_blink_time(), milliseconds(400));
}

// A changed setting, a manager taking over from another, the blink turned off, and the last
// manager gone: each is followed while the backend runs.
TEST(DesktopSettings, TheBackendFollowsTheSettingsManager) {
    auto first = std::make_unique<SettingsManager>(blink_cycle(800));
    auto backend = open_backend();
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(backend->caret_blink_time(), milliseconds(400));

    first->publish(blink_cycle(1200));
    EXPECT_TRUE(follows(*backend, milliseconds(600))) << "a changed blink time";

    // The second manager takes the selection while the first still holds it, so the first one's
    // end must not bring back the default: half of 300 is expected, not 530.
    SettingsManager second(blink_cycle(300));
    first.reset();
    EXPECT_TRUE(follows(*backend, milliseconds(150))) << "a new manager";

    // The cycle of 300 stays in the settings, which shows that a blink turned off outweighs a time
    // that is set.
    Settings off = blink_cycle(300);
    off.integer("Net/CursorBlink", 0);
    second.publish(off);
    EXPECT_TRUE(follows(*backend, milliseconds(0))) << "the blink turned off";
}

TEST(DesktopSettings, TheBlinkComesBackToItsDefaultWhenTheManagerGoes) {
    auto manager = std::make_unique<SettingsManager>(blink_cycle(800));
    auto backend = open_backend();
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(backend->caret_blink_time(), milliseconds(400));
    manager.reset();
    // The default of 530 differs from the 400 before it, so the wait cannot be met by the old
    // value.
    EXPECT_TRUE(follows(*backend, milliseconds(530)));
}

}  // namespace
}  // namespace x11_test
