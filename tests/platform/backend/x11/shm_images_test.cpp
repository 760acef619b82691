// Images through shared memory where the server and the connection allow it, else through the
// connection as before: the same pixels on the server either way, and a segment reused only once
// the server has read what it held.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/x11/shm_images.h"
#include "platform/backend/x11/x11_backend.h"
#include "platform/testing/x11_backend_access.h"
#include "tests/platform/backend/x11/server_peer.h"
#include "tests/platform/backend/x11/xvfb_server.h"

namespace x11_test {
namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 128;
constexpr int kBox = 8;

std::uint32_t colour_of(int round, int box) {
    return std::uint32_t(round * 4096 + box + 1) * 2654435761u & 0xFFFFFFu;
}

void fill(cairo_surface_t* store, RECT const& r, std::uint32_t colour) {
    auto* const data = cairo_image_surface_get_data(store);
    int const stride = cairo_image_surface_get_stride(store);
    for (LONG y = r.top; y < r.bottom; ++y) {
        auto* const row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        std::fill(row + r.left, row + r.right, 0xFF000000u | colour);
    }
    cairo_surface_mark_dirty(store);
}

// The number of pixels of `drawable` (kWidth x kHeight from its corner) that differ from `store`.
int differences(Display* display, Drawable drawable, cairo_surface_t* store) {
    XImage* const shown = XGetImage(display, drawable, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    auto* const data = cairo_image_surface_get_data(store);
    int const stride = cairo_image_surface_get_stride(store);
    int count = 0;
    for (int y = 0; y < kHeight; ++y) {
        auto const* const row =
            reinterpret_cast<std::uint32_t const*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < kWidth; ++x) {
            count += (XGetPixel(shown, x, y) & 0xFFFFFF) != (row[x] & 0xFFFFFF);
        }
    }
    XDestroyImage(shown);
    return count;
}

// Puts to a pixmap of the shared test server through a segment of 16 KiB (halves of 8 KiB, 32
// boxes of 8 x 8), with nothing flushed in between, so that the requests pile up far ahead of
// the server and the segment goes round many times before it reads the first.
class ShmImagesTest : public ::testing::Test {
protected:
    ShmImagesTest()
        : display_(XOpenDisplay(shared_display().c_str())),
          images_(platform::x11::ShmImages::attach(display_, DefaultVisual(display_, 0),
                                                   DefaultDepth(display_, 0),
                                                   std::size_t{16} * 1024)),
          pixmap_(XCreatePixmap(display_, DefaultRootWindow(display_), kWidth, kHeight, 24)),
          gc_(XCreateGC(display_, pixmap_, 0, nullptr)),
          store_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)) {}
    ~ShmImagesTest() override {
        cairo_surface_destroy(store_);
        XFreeGC(display_, gc_);
        XFreePixmap(display_, pixmap_);
        images_.reset();
        XCloseDisplay(display_);
    }

    Display* display_;
    std::unique_ptr<platform::x11::ShmImages> images_;
    Pixmap pixmap_;
    GC gc_;
    cairo_surface_t* store_;
};

TEST_F(ShmImagesTest, BoxesPutOneAfterTheOtherAllLandAsTheyWere) {
    ASSERT_NE(images_, nullptr);
    for (int round = 0; round < 3; ++round) {
        for (int box = 0; box < (kWidth / kBox) * (kHeight / kBox); ++box) {
            int const x = box % (kWidth / kBox) * kBox;
            int const y = box / (kWidth / kBox) * kBox;
            RECT const r{x, y, x + kBox, y + kBox};
            fill(store_, r, colour_of(round, box));
            images_->put(pixmap_, gc_, store_, r);
        }
    }
    EXPECT_EQ(differences(display_, pixmap_, store_), 0);
}

TEST_F(ShmImagesTest, ARectangleLargerThanTheSegmentLandsWhole) {
    ASSERT_NE(images_, nullptr);
    for (int y = 0; y < kHeight; ++y) {  // 128 KiB of rows, each of its own colour
        fill(store_, {0, y, kWidth, y + 1}, colour_of(0, y));
    }
    images_->put(pixmap_, gc_, store_, {0, 0, kWidth, kHeight});
    fill(store_, {3, 5, 250, 120}, 0x123456);
    images_->put(pixmap_, gc_, store_, {3, 5, 250, 120});
    EXPECT_EQ(differences(display_, pixmap_, store_), 0);
}

struct ServerCase {
    char const* name;
    std::vector<std::string> options;
    bool by_tcp;  // reached as localhost:N, as a remote display is
    bool shares_memory;
};

void PrintTo(ServerCase const& c, std::ostream* os) {
    *os << c.name;
}

class ImagePathTest : public ::testing::TestWithParam<ServerCase> {};

// The backend on its own server: the path it chose, and the frame and a presented box as the
// server holds them.
TEST_P(ImagePathTest, TheServerShowsTheBackingStore) {
    ServerCase const& c = GetParam();
    XvfbServer const server(c.options);
    std::string const name =
        c.by_tcp ? "localhost:" + server.display_number() : server.display_name();
    auto backend = platform::X11Backend::open({"shm-test", "Shm-test"}, name.c_str());
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(platform::X11BackendTestAccess::shares_memory(*backend), c.shares_memory);

    cairo_surface_t* const store = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        fill(store, {0, y, kWidth, y + 1}, colour_of(1, y));
    }
    platform::SurfaceCreateParams params;
    params.width = kWidth;
    params.height = kHeight;
    params.title = "image path";
    params.backing = store;
    platform::SurfaceId const id = backend->create(params);
    backend->show(id, true);
    fill(store, {40, 30, 73, 63}, 0xABCDEF);
    backend->present(id, {40, 30, 73, 63});
    XSync(platform::X11BackendTestAccess::display(*backend), False);
    ServerPeer const peer(name);
    EXPECT_EQ(
        differences(peer.display(), platform::X11BackendTestAccess::window(*backend, id), store),
        0);
    backend.reset();
    cairo_surface_destroy(store);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, ImagePathTest,
    ::testing::Values(ServerCase{"SharedMemory", {}, false, true},
                      ServerCase{"ServerWithoutMitShm", {"-extension", "MIT-SHM"}, false, false},
                      ServerCase{"RemoteDisplay", {"-listen", "tcp"}, true, false}),
    [](auto const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace x11_test
