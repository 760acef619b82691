// The Wayland backend follows its output's scale after a surface is shown: sway (which has no
// fractional-scale protocol) sets the output's scale anew, the backend reports scale_changed with
// the new scale, and takes a backing store at that scale in place of the old one, whose scale it
// then compares the next change with.
#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/wayland/wayland_backend.h"
#include "tests/platform/backend/wayland/sway_server.h"

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;

// Sets the test's sway output to `scale` through sway's own IPC.
void set_output_scale(int scale) {
    std::string socket;
    for (auto const& entry :
         std::filesystem::directory_iterator(wayland_test::shared_sway().runtime_dir())) {
        if (entry.path().filename().string().starts_with("sway-ipc.")) {
            socket = entry.path().string();
        }
    }
    ASSERT_FALSE(socket.empty()) << "no IPC socket of the test's sway";
    std::string const command =
        "swaymsg -q -s '" + socket + "' output HEADLESS-1 scale " + std::to_string(scale);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

cairo_surface_t* store_at(int scale) {
    cairo_surface_t* const store =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth * scale, kHeight * scale);
    cairo_surface_set_device_scale(store, scale, scale);
    return store;
}

class WaylandScaleChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        wayland_test::shared_sway();
        backend_ = platform::WaylandBackend::open("scale-change-test");
        ASSERT_TRUE(backend_) << "no connection to the test's sway";
        platform::SurfaceCreateParams params;
        params.width = kWidth;
        params.height = kHeight;
        params.backing = stores_[0];
        surface_ = backend_->create(params);
        backend_->show(surface_, true);
    }
    void TearDown() override {
        if (backend_) {
            set_output_scale(1);
        }
        backend_.reset();
        for (cairo_surface_t* store : stores_) {
            cairo_surface_destroy(store);
        }
    }

    // The scale_changed events among those that come within a few seconds, up to `wanted` of
    // them.
    std::vector<platform::Event> scale_events(std::size_t wanted) {
        std::vector<platform::Event> found;
        platform::Event event;
        while (found.size() < wanted && backend_->next_event(event, std::chrono::seconds(5))) {
            if (event.type == platform::Event::Type::scale_changed) {
                found.push_back(event);
            }
        }
        return found;
    }

    std::unique_ptr<platform::WaylandBackend> backend_;
    cairo_surface_t* stores_[2] = {store_at(1), store_at(2)};
    platform::SurfaceId surface_ = platform::kNoSurface;
};

TEST_F(WaylandScaleChangeTest, TheOutputsNewScaleIsReportedAndANewStoreTaken) {
    EXPECT_EQ(backend_->scale(), 1.0);
    set_output_scale(2);
    std::vector<platform::Event> const to_two = scale_events(1);
    ASSERT_EQ(to_two.size(), 1u);
    EXPECT_EQ(to_two[0].surface, surface_);
    EXPECT_EQ(to_two[0].scale, 2.0);
    EXPECT_EQ(backend_->scale(), 2.0) << "the scale for new surfaces";

    backend_->replace_backing(surface_, stores_[1]);
    backend_->present(surface_, {0, 0, kWidth, kHeight});
    EXPECT_EQ(backend_->surface_count(), 1u);

    set_output_scale(1);
    std::vector<platform::Event> const to_one = scale_events(1);
    ASSERT_EQ(to_one.size(), 1u);
    EXPECT_EQ(to_one[0].scale, 1.0);
}

}  // namespace
