// The Wayland backend keeps the backend interface's contract: the same table as the headless one,
// on a private sway.
#include <cairo.h>

#include "platform/backend/wayland/wayland_backend.h"
#include "tests/platform/backend/contract_cases.h"
#include "tests/platform/backend/wayland/sway_server.h"

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;

class WaylandContractTest : public ::testing::TestWithParam<backend_contract::Case> {
protected:
    // The compositor has to be up before open() connects to it. A failed ASSERT here makes
    // GoogleTest skip the test body, which uses backend_ unchecked, but TearDown() still runs.
    void SetUp() override {
        wayland_test::shared_sway();
        backend_ = platform::WaylandBackend::open("contract-test");
        ASSERT_TRUE(backend_) << "no connection to the test's sway";
    }
    // The backend goes first, as its surface was created on store_. After a failed open, backend_
    // is null and reset() does nothing, while the store is still freed.
    void TearDown() override {
        backend_.reset();
        cairo_surface_destroy(store_);
    }

    platform::SurfaceId create_live() {
        platform::SurfaceCreateParams params;
        params.width = kWidth;
        params.height = kHeight;
        params.backing = store_;
        platform::SurfaceId const id = backend_->create(params);
        backend_->show(id, true);
        return id;
    }

    std::unique_ptr<platform::WaylandBackend> backend_;

private:
    // Made with the fixture object, before SetUp(), so it exists even when no connection is made.
    cairo_surface_t* store_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
};

TEST_P(WaylandContractTest, Call) {
    // The live surface is created before check() runs, so it is part of the count that a refused
    // call must leave unchanged.
    backend_contract::Subject const subject{*backend_, create_live(), kWidth, kHeight};
    backend_contract::check(GetParam(), subject, "WaylandBackend",
                            [this] { return backend_->surface_count(); });
}

INSTANTIATE_TEST_SUITE_P(Contract, WaylandContractTest,
                         ::testing::ValuesIn(backend_contract::cases()),
                         backend_contract::case_name);

}  // namespace
