// The headless backend keeps the backend interface's contract.
#include <cairo.h>

#include "platform/backend/headless/headless_display.h"
#include "tests/platform/backend/contract_cases.h"

namespace {

constexpr int kWidth = 20;
constexpr int kHeight = 10;

// Each case runs on a display and a store of its own, so a call that breaks a rule cannot affect
// the next case.
class HeadlessContractTest : public ::testing::TestWithParam<backend_contract::Case> {
protected:
    ~HeadlessContractTest() override { cairo_surface_destroy(store_); }

    // The store is exactly the size given in the parameters, and the surface is shown before the
    // case runs.
    platform::SurfaceId create_live() {
        platform::SurfaceCreateParams params;
        params.width = kWidth;
        params.height = kHeight;
        params.backing = store_;
        platform::SurfaceId const id = display_.create(params);
        display_.show(id, true);
        return id;
    }

    platform::HeadlessDisplay display_;

private:
    cairo_surface_t* store_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
};

TEST_P(HeadlessContractTest, Call) {
    // The live surface is created here, before check() starts, so it is already among the surfaces
    // counted.
    backend_contract::Subject const subject{display_, create_live(), kWidth, kHeight};
    backend_contract::check(GetParam(), subject, "HeadlessDisplay",
                            [this] { return display_.surfaces().size(); });
}

INSTANTIATE_TEST_SUITE_P(Contract, HeadlessContractTest,
                         ::testing::ValuesIn(backend_contract::cases()),
                         backend_contract::case_name);

}  // namespace
