// The line that ends the program when the compositor's connection fails: what the compositor
// said is escaped, so that it stays one line and sends the terminal nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/backend/wayland/failure_message.h"

namespace {

using platform::wayland::ConnectionFailure;
using platform::wayland::failure_message;

// One row feeds two tests: said holds the raw bytes from the compositor, shown the text expected
// in the message. A newline becomes a backslash and an n, other control bytes become \x and two
// hex digits. The C1 row is well-formed UTF-8 and still has to be escaped, byte by byte, so
// checking the encoding alone would not do.
struct HostileCase {
    char const* what;
    std::string said;
    std::string shown;
};

// clang-format off
HostileCase const kHostile[] = {
    {"an escape sequence", "\x1b[2J\x1b]0;owned\a", "\\x1b[2J\\x1b]0;owned\\x07"},
    {"a newline", "first\nsecond", "first\\nsecond"},
    {"a bell", "ring\a", "ring\\x07"},
    {"a C1 control (CSI)", "\xc2\x9b" "31m", "\\xc2\\x9b31m"},
    {"bytes that are no UTF-8", "a\xff\xfe" "b\xe2\x82", "a\\xff\\xfeb\\xe2\\x82"},
    {"well-formed UTF-8 is kept", "surface \xc3\xa9t\xc3\xa9", "surface \xc3\xa9t\xc3\xa9"},
};
// clang-format on

TEST(WaylandFailureMessage, EscapesWhatTheCompositorSaidInAProtocolError) {
    for (HostileCase const& c : kHostile) {
        ConnectionFailure failure;
        // EPROTO selects the long form, in which code, interface and object come before the
        // compositor's words.
        failure.error = EPROTO;
        failure.code = 4;
        failure.interface = "xdg_wm_base";
        failure.object = 3;
        failure.said = c.said;
        EXPECT_EQ(failure_message("sautelon-tour", failure),
                  "sautelon-tour: the Wayland compositor ended the connection: protocol error 4 "
                  "on xdg_wm_base@3: " +
                      c.shown)
            << c.what;
    }
}

// With an error other than EPROTO the message carries no code or object, only the escaped words,
// so the same table is run through this second path.
TEST(WaylandFailureMessage, EscapesWhatTheCompositorSaidWhenItEnded) {
    for (HostileCase const& c : kHostile) {
        ConnectionFailure failure;
        failure.error = EPIPE;
        failure.said = c.said;
        EXPECT_EQ(failure_message("p", failure),
                  "p: the Wayland compositor ended the connection: " + c.shown)
            << c.what;
    }
}

TEST(WaylandFailureMessage, NamesTheLostConnectionWhenNothingWasSaid) {
    ConnectionFailure failure;
    failure.error = ECONNRESET;
    EXPECT_EQ(failure_message("p", failure),
              "p: lost the connection to the Wayland compositor (Connection reset by peer)");
    // The same struct with only the error changed: code and object show as 0, and the interface
    // that was never set reads "an object". A protocol error is thus reported as one even without
    // any words from the compositor.
    failure.error = EPROTO;
    EXPECT_EQ(failure_message("p", failure),
              "p: the Wayland compositor ended the connection: protocol error 0 on an object@0");
}

}  // namespace
