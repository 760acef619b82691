// Start to first frame on a real X server (a private Xvfb that the benchmark starts): from
// starting the program until its window shows its first frame, and the program's resident memory
// at that moment. The program is the backend's demo (a 360 x 336 window in one colour) unless
// BENCH_X11_PROGRAM names another; BENCH_X11_PIXEL (RRGGBB) is then the colour that its first
// frame shows at the screen's centre, where an unowned window is placed (BENCH_X11_AT="X,Y"
// names another point of the screen). BENCH_X11_IDLE_MS (default 0) is a pause before each
// start, outside the time, so that each start finds the machine idle as a user's does.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "bench/started_program.h"
#include "platform/backend/x11/x11_backend.h"
#include "platform/testing/x11_backend_access.h"
#include "tests/platform/backend/x11/xvfb_server.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Target {
    std::string program;
    std::uint32_t colour;
    int x;
    int y;
};

Target target(Display* display) {
    char const* const program = std::getenv("BENCH_X11_PROGRAM");
    char const* const pixel = std::getenv("BENCH_X11_PIXEL");
    char const* const at = std::getenv("BENCH_X11_AT");
    Target t{program ? program : X11_DEMO,
             pixel ? std::uint32_t(std::strtoul(pixel, nullptr, 16)) : 0x336699u,
             DisplayWidth(display, DefaultScreen(display)) / 2,
             DisplayHeight(display, DefaultScreen(display)) / 2};
    if (at) {
        std::sscanf(at, "%d,%d", &t.x, &t.y);
    }
    return t;
}

std::uint32_t screen_pixel(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    auto const value = std::uint32_t(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return value;
}

std::chrono::milliseconds idle_moment() {
    char const* const idle = std::getenv("BENCH_X11_IDLE_MS");
    return std::chrono::milliseconds(idle ? std::strtol(idle, nullptr, 10) : 0);
}

pid_t start(std::string const& program) {
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    return bench::start_program(program, argv, environ);
}

// (c) Start, map, first frame: the time until the frame is on the server, and the memory then.
void BM_X11StartToFirstFrame(benchmark::State& state) {
    Display* display = XOpenDisplay(x11_test::shared_display().c_str());
    Target const t = target(display);
    std::chrono::milliseconds const idle = idle_moment();
    double resident = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(idle);
        auto const started = Clock::now();
        pid_t const pid = start(t.program);
        if (pid < 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        while (screen_pixel(display, t.x, t.y) != t.colour && waitpid(pid, nullptr, WNOHANG) == 0) {
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
        resident += bench::resident_mib(pid);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        // The next start must not see this frame.
        XClearArea(display, DefaultRootWindow(display), 0, 0, 0, 0, False);
        XSync(display, False);
    }
    state.counters["resident_MiB"] =
        benchmark::Counter(resident, benchmark::Counter::kAvgIterations);
    XCloseDisplay(display);
}
BENCHMARK(BM_X11StartToFirstFrame)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// The backend's own share, inside a running process: connect, create, show (which waits for the
// map and puts the first frame), until the server has the frame.
void BM_X11FirstFrameInProcess(benchmark::State& state) {
    std::string const& name = x11_test::shared_display();
    cairo_surface_t* store = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 360, 336);
    for (auto _ : state) {
        auto backend = platform::X11Backend::open({"bench", "Bench"}, name.c_str());
        platform::SurfaceCreateParams params;
        params.width = 360;
        params.height = 336;
        params.title = "bench";
        params.backing = store;
        platform::SurfaceId const id = backend->create(params);
        backend->show(id, true);
        XSync(platform::X11BackendTestAccess::display(*backend), False);
        state.PauseTiming();
        backend.reset();
        state.ResumeTiming();
    }
    cairo_surface_destroy(store);
}
BENCHMARK(BM_X11FirstFrameInProcess)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
