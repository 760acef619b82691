// A launcher's activation token belongs to the first window mapped: the backend keeps it in the
// environment until then and drops it once that window has used it.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/wayland/wayland_backend.h"
#include "tests/platform/backend/wayland/sway_server.h"

namespace {

constexpr char const* kVariable = "XDG_ACTIVATION_TOKEN";

TEST(WaylandLaunchToken, LeavesTheEnvironmentWithTheFirstWindowMapped) {
    wayland_test::shared_sway();
    struct Unset {
        ~Unset() { unsetenv(kVariable); }
    } const unset;  // whatever becomes of the test
    setenv(kVariable, "launcher-token", 1);
    auto backend = platform::WaylandBackend::open("launch-token-test");
    ASSERT_TRUE(backend) << "no connection to the test's sway";
    cairo_surface_t* const store = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 30);
    platform::SurfaceCreateParams params;
    params.width = 40;
    params.height = 30;
    params.backing = store;
    platform::SurfaceId const first = backend->create(params);
    EXPECT_NE(std::getenv(kVariable), nullptr) << "kept while no window is mapped";
    backend->show(first, true);
    EXPECT_EQ(std::getenv(kVariable), nullptr) << "gone once the first window is mapped";
    backend.reset();
    cairo_surface_destroy(store);
}

}  // namespace
