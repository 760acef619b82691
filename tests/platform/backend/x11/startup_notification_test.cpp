// Startup notification: the launch time that the startup id carries, the "remove" message cut
// into client messages, and the backend ending the launch when its first window is shown.
#include <cstdlib>
#include <string>

#include "tests/platform/backend/x11/backend_fixture.h"

#include <X11/Xatom.h>

#include "platform/backend/x11/startup_notification.h"
#include "tests/platform/backend/x11/xvfb_server.h"

namespace x11_test {
namespace {

using StartupNotificationTest = BackendTest;

TEST(StartupNotification, TheIdCarriesTheLaunchTime) {
    struct Case {
        char const* id;
        std::uint32_t time;
    };
    Case const cases[] = {
        {"openbox/sautelon/1234-0-host_TIME4242", 4242},
        {"first_TIME1_TIME77", 77},  // the last mark counts
        {"launcher-12_TIME99 trailing", 99},
        {"no time at all", 0},
        {"cut_TIME", 0},
        {"letters_TIMEabc", 0},
        {"too large_TIME99999999999", 0},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(platform::x11::startup_time(c.id), c.time) << c.id;
    }
}

TEST(StartupNotification, TheRemoveMessageQuotesTheId) {
    EXPECT_EQ(platform::x11::startup_remove_message("abc_TIME5"), R"(remove: ID="abc_TIME5")");
    EXPECT_EQ(platform::x11::startup_remove_message("with space"), R"(remove: ID="with space")");
    EXPECT_EQ(platform::x11::startup_remove_message(R"(a"b\c)"), R"(remove: ID="a\"b\\c")");
}

// Pieces of 20 bytes whose text, read up to the first NUL, is the message; the NUL always fits.
TEST(StartupNotification, TheMessageIsCutIntoPiecesEndedByANul) {
    struct Case {
        std::size_t length;
        std::size_t pieces;
    };
    for (Case const c : {Case{0, 1}, Case{19, 1}, Case{20, 2}, Case{45, 3}}) {
        std::string message;
        for (std::size_t i = 0; i < c.length; ++i) {
            message += char('a' + i % 26);
        }
        auto const pieces = platform::x11::startup_message_pieces(message);
        ASSERT_EQ(pieces.size(), c.pieces) << c.length;
        std::string joined;
        for (auto const& piece : pieces) {
            joined.append(piece.data(), piece.size());
        }
        EXPECT_EQ(joined.substr(0, c.length), message) << c.length;
        EXPECT_EQ(joined.find_first_not_of('\0', c.length), std::string::npos) << c.length;
    }
}

// The pieces of a startup message on the root window, joined up to their NUL; the message types
// are checked on the way (the first piece begins it, the others continue it).
std::string startup_message(ServerPeer& peer, Window sender) {
    Atom const begin = peer.atom("_NET_STARTUP_INFO_BEGIN");
    Atom const more = peer.atom("_NET_STARTUP_INFO");
    std::string text;
    bool ended = false;
    while (!ended) {
        std::optional<XEvent> const piece = peer.wait_for(
            [&](XEvent const& e) {
                return e.type == ClientMessage && e.xclient.window == sender &&
                       (e.xclient.message_type == begin || e.xclient.message_type == more);
            },
            std::chrono::seconds(1));
        if (!piece) {
            return text + "(cut short)";
        }
        EXPECT_EQ(piece->xclient.message_type, text.empty() ? begin : more) << text;
        EXPECT_EQ(piece->xclient.format, 8);
        for (char const c : piece->xclient.data.b) {
            ended = ended || c == '\0';
            if (!ended) {
                text += c;
            }
        }
    }
    return text;
}

// Started by a launcher: the windows name the launch, carry its time as the user's, the first one
// shown ends it (once), and the variable leaves the environment so that programs started from
// here do not end it again.
TEST_F(StartupNotificationTest, TheFirstWindowShownEndsTheLaunch) {
    constexpr char const* kId = "launcher/test-42_TIME4242";
    struct Unset {
        ~Unset() { unsetenv("DESKTOP_STARTUP_ID"); }
    } const unset;  // whatever becomes of the test
    Window const root = DefaultRootWindow(peer.display());
    XSelectInput(peer.display(), root, PropertyChangeMask | SubstructureNotifyMask);
    XSync(peer.display(), False);
    setenv("DESKTOP_STARTUP_ID", kId, 1);
    backend =
        platform::X11Backend::open({"backend-test", "Backend-test"}, shared_display().c_str());
    ASSERT_NE(backend, nullptr);
    platform::SurfaceId const first = create();
    EXPECT_EQ(peer.text(window(first), "_NET_STARTUP_ID", "UTF8_STRING"), kId);
    EXPECT_EQ(peer.items(window(first), "_NET_WM_USER_TIME", XA_CARDINAL),
              std::vector<unsigned long>{4242});
    EXPECT_NE(std::getenv("DESKTOP_STARTUP_ID"), nullptr) << "kept until a window is shown";

    backend->show(first, true);
    backend->activate(first);
    EXPECT_EQ(startup_message(peer, window(first)), std::string(R"(remove: ID=")") + kId + '"');
    EXPECT_EQ(std::getenv("DESKTOP_STARTUP_ID"), nullptr);
    std::optional<XEvent> const request = peer.wait_for(
        [&](XEvent const& e) {
            return e.type == ClientMessage &&
                   e.xclient.message_type == peer.atom("_NET_ACTIVE_WINDOW");
        },
        std::chrono::seconds(1));
    ASSERT_TRUE(request) << "activated with the launch's time";
    EXPECT_EQ(request->xclient.data.l[1], 4242);

    platform::SurfaceId const second = create();
    backend->show(second, true);
    sync();
    XSync(peer.display(), False);
    EXPECT_EQ(peer.text(window(second), "_NET_STARTUP_ID", "UTF8_STRING"), "");
    Atom const begin = peer.atom("_NET_STARTUP_INFO_BEGIN");
    EXPECT_FALSE(peer.wait_for(
        [&](XEvent const& e) { return e.type == ClientMessage && e.xclient.message_type == begin; },
        std::chrono::milliseconds(0)))
        << "the launch is ended once";
}

}  // namespace
}  // namespace x11_test
