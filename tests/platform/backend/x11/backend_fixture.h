// A backend connected to the test's own Xvfb, surfaces over backing stores of known pixels, and
// a second client to look at the server's side.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/x11/x11_backend.h"
#include "platform/testing/x11_backend_access.h"
#include "tests/platform/backend/x11/server_peer.h"

namespace x11_test {

inline constexpr int kWidth = 120;
inline constexpr int kHeight = 80;

class BackendTest : public ::testing::Test {
protected:
    BackendTest();
    ~BackendTest() override;

    // The pattern that every new backing store holds: 0xRRGGBB of pixel (x, y).
    static std::uint32_t pattern(int x, int y);

    // A surface of kWidth x kHeight logical pixels over a new backing store of that many device
    // pixels per logical one, each holding the pattern of its device coordinates.
    platform::SurfaceId create(platform::SurfaceCreateParams params = {}, double scale = 1);
    // The same, shown and given the keyboard focus, with the events of showing it consumed.
    platform::SurfaceId create_active(platform::SurfaceCreateParams params = {});
    cairo_surface_t* backing(platform::SurfaceId surface) const;
    Window window(platform::SurfaceId surface) const {
        return platform::X11BackendTestAccess::window(*backend, surface);
    }
    // The window's top-left corner on the screen, as the second client sees it.
    POINT on_screen(Window window) const;
    // Waits until the server has carried out everything the backend sent.
    void sync() const { XSync(platform::X11BackendTestAccess::display(*backend), False); }

    // Events from next_event until `count` of the given kinds have come (others are skipped),
    // waiting at most two seconds in all.
    std::vector<platform::Event> collect(std::initializer_list<platform::Event::Type> kinds,
                                         std::size_t count);
    // Every event that has come by now (after one short pass over the connection).
    std::vector<platform::Event> pending();
    // Runs xdotool with these arguments against the test's display.
    static void xdotool(std::string const& arguments);

    std::unique_ptr<platform::X11Backend> backend;
    ServerPeer peer;

private:
    std::vector<std::pair<platform::SurfaceId, cairo_surface_t*>> stores_;
};

// A popup of `owner` at `position` in it.
platform::SurfaceCreateParams popup_at(platform::SurfaceId owner, POINT position);

}  // namespace x11_test
