// Presenting one changed 33 x 32 box of a 360 x 336 backing store on a real X server (a private
// Xvfb that the benchmark starts), the path of every repaint of a square on the display.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdint>
#include <memory>

#include "platform/backend/x11/x11_backend.h"
#include "platform/testing/x11_backend_access.h"
#include "tests/platform/backend/x11/xvfb_server.h"

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 336;
constexpr int kBoxWidth = 33;
constexpr int kBoxHeight = 32;
// As many presents as the live display makes from square 50.
constexpr long kLiveDisplayPresents = 245'029;

class ShownSurface {
public:
    ShownSurface()
        : backend_(
              platform::X11Backend::open({"bench", "Bench"}, x11_test::shared_display().c_str())),
          store_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)) {
        platform::SurfaceCreateParams params;
        params.width = kWidth;
        params.height = kHeight;
        params.title = "bench";
        params.backing = store_;
        id_ = backend_->create(params);
        backend_->show(id_, true);
    }
    ~ShownSurface() {
        backend_.reset();
        cairo_surface_destroy(store_);
    }

    // Changes box n (of an 8 x 8 grid of boxes) in the backing store and presents it.
    void repaint_box(long n) {
        int const column = int(n % 8);
        int const row = int((n / 8) % 8);
        RECT const box{12 + column * 40, 12 + row * 38, 12 + column * 40 + kBoxWidth,
                       12 + row * 38 + kBoxHeight};
        std::uint32_t const colour = 0xFF000000u | std::uint32_t(n * 2654435761u & 0xFFFFFF);
        auto* const data = cairo_image_surface_get_data(store_);
        int const stride = cairo_image_surface_get_stride(store_);
        for (int y = box.top; y < box.bottom; ++y) {
            auto* const pixels = reinterpret_cast<std::uint32_t*>(data + y * stride);
            std::fill(pixels + box.left, pixels + box.right, colour);
        }
        cairo_surface_mark_dirty_rectangle(store_, box.left, box.top, kBoxWidth, kBoxHeight);
        backend_->present(id_, box);
    }
    // Returns once the server has drawn everything sent so far.
    void sync() const { XSync(platform::X11BackendTestAccess::display(*backend_), False); }

private:
    std::unique_ptr<platform::X11Backend> backend_;
    cairo_surface_t* store_;
    platform::SurfaceId id_ = platform::kNoSurface;
};

// (a) One box: each iteration presents a batch of boxes and waits for the server to have drawn
// them, so the figure per box includes the server's work, not only the sending.
void BM_X11PresentOneBox(benchmark::State& state) {
    ShownSurface surface;
    long const batch = state.range(0);
    long n = 0;
    for (auto _ : state) {
        for (long i = 0; i < batch; ++i) {
            surface.repaint_box(n++);
        }
        surface.sync();
    }
    state.counters["per_box"] = benchmark::Counter(
        double(batch), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_X11PresentOneBox)->Arg(1)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// (b) The live display's run of presents, one after the other, until the server has drawn them.
void BM_X11LiveDisplayPresents(benchmark::State& state) {
    ShownSurface surface;
    for (auto _ : state) {
        for (long n = 0; n < kLiveDisplayPresents; ++n) {
            surface.repaint_box(n);
        }
        surface.sync();
    }
}
BENCHMARK(BM_X11LiveDisplayPresents)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
